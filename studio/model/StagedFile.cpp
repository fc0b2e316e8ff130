/*
 * Writes a file under a hidden temporary name, then names it without replacing anything. The
 * constructor creates the temporary file exclusively, writes it, flushes it and raises EQLXError
 * on any failure. PublishAs then renames or links the file to its final name, and PublishReplacing
 * first removes whatever stands under that name. The destructor removes the temporary name unless
 * a rename consumed it.
 */
#include "studio/model/StagedFile.h"

#include "studio/model/QLXError.h"

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace qlx::studio {
namespace {

[[noreturn]] void fail(const QString& path, int error)
{
    throw EQLXError(QStringLiteral("Cannot write file \"%1\": %2").arg(path, QString::fromLocal8Bit(std::strerror(error))));
}

bool writeAll(int fd, const QByteArray& content)
{
    const char* data = content.constData();
    qsizetype left = content.size();
    // write may take fewer bytes than asked; the loop goes on from where it stopped, and retries
    // after EINTR.
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

enum class Publication { Done, NameTaken, Unsupported, Failed };

// Reads errno, so it must be called straight after the system call whose result it gets.
Publication classify(int result)
{
    if (result == 0)
        return Publication::Done;
    if (errno == EEXIST)
        return Publication::NameTaken;
    if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EPERM)
        return Publication::Unsupported;
    return Publication::Failed;
}

} // namespace

TStagedFile::TStagedFile(const QString& AFolder, const QString& ABaseName, const QByteArray& AContent, unsigned AMode)
{
    int fd = -1;
    // Each attempt picks a new random 8-hex-digit suffix; only EEXIST leads to another try, and
    // after 17 attempts the last error is raised.
    for (int attempt = 0; fd < 0; ++attempt) {
        FTemporaryPath = QStringLiteral("%1/.%2.%3.tmp")
                             .arg(AFolder, ABaseName.left(64))
                             .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        fd = ::open(QFile::encodeName(FTemporaryPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    mode_t(AMode));
        if (fd < 0 && (errno != EEXIST || attempt == 16))
            fail(AFolder + u'/' + ABaseName, errno);
    }
    const bool written = writeAll(fd, AContent) && ::fsync(fd) == 0;
    // errno is saved before close can overwrite it; the reported error is the write's or fsync's
    // when those failed, else close's.
    const int writeError = errno;
    if (::close(fd) != 0 || !written) {
        const int error = written ? errno : writeError;
        ::unlink(QFile::encodeName(FTemporaryPath).constData());
        fail(AFolder + u'/' + ABaseName, error);
    }
}

TStagedFile::~TStagedFile()
{
    if (!FPublished)
        ::unlink(QFile::encodeName(FTemporaryPath).constData());
}

bool TStagedFile::PublishAs(const QString& APath)
{
    const QByteArray from = QFile::encodeName(FTemporaryPath);
    const QByteArray to = QFile::encodeName(APath);
    // One atomic step where the file system offers it; else a hard link,
    // which also never replaces; a file system with neither gets a check
    // and a rename.
    Publication publication = classify(::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE));
    if (publication == Publication::Done) {
        FPublished = true;
        return true;
    }
    if (publication == Publication::Unsupported) {
        // After a successful link, FPublished stays false, so the destructor removes the temporary
        // name and only the final name remains.
        publication = classify(::link(from.constData(), to.constData()));
        if (publication == Publication::Unsupported) {
            if (::access(to.constData(), F_OK) == 0)
                return false;
            publication = classify(::rename(from.constData(), to.constData()));
            // After a rename the temporary name is gone; marking it published keeps the destructor
            // from unlinking anything.
            FPublished = publication == Publication::Done;
        }
    }
    if (publication == Publication::NameTaken)
        return false;
    if (publication != Publication::Done)
        fail(APath, errno);
    return true;
}

QByteArray TextFileContent(const QStringList& ALines)
{
    QByteArray content;
    for (const QString& line : ALines)
        content += line.toUtf8() + "\r\n";
    return content;
}

void TStagedFile::PublishReplacing(const QString& APath)
{
    // ENOENT means nothing stood there, which is fine; unlink removes a symbolic link itself, not
    // its target.
    if (::unlink(QFile::encodeName(APath).constData()) != 0 && errno != ENOENT)
        fail(APath, errno);
    if (!PublishAs(APath))
        fail(APath, EEXIST);
}

} // namespace qlx::studio
