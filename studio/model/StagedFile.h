#pragma once
// A file written completely under a temporary name before it gets its own,
// so that a crash never leaves a half-written file under the final name, and
// named without replacing anything (POSIX).

#include <QByteArray>
#include <QStringList>

namespace qlx::studio {

class TStagedFile {
public:
    // Writes AContent to a new hidden file in AFolder, created exclusively
    // (never through a symbolic link) with AMode less the umask, and flushed
    // to disk. Fails with EQLXError "Cannot write file "<folder>/<base
    // name>": <reason>".
    TStagedFile(const QString& AFolder, const QString& ABaseName, const QByteArray& AContent, unsigned AMode);
    // Removes the temporary name.
    ~TStagedFile();
    TStagedFile(const TStagedFile&) = delete;
    TStagedFile& operator=(const TStagedFile&) = delete;

    // Gives the content the name APath (in the same folder) unless that name
    // is taken: false then. Other failures raise EQLXError.
    bool PublishAs(const QString& APath);
    // Removes what stands under APath (a file, a symbolic link, a socket;
    // never a link's target) and then publishes; a folder there, or a name
    // taken again in between, raises EQLXError.
    void PublishReplacing(const QString& APath);

private:
    QString FTemporaryPath;
    bool FPublished = false;
};

// Text file content of the workbench: UTF-8, every line ended by CR LF.
QByteArray TextFileContent(const QStringList& ALines);

} // namespace qlx::studio
