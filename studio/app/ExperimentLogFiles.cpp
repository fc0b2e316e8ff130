#include "studio/app/ExperimentLogFiles.h"

#include "studio/app/UQLXStudioSettings.h"
#include "studio/model/StagedFile.h"
#include "studio/model/FileNameLength.h"
#include "studio/model/QLXError.h"
#include "studio/model/UQLXMeasurementConfiguration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace qlx::studio {
namespace {

// More logs of one configuration within one second than anyone takes.
constexpr int MaxLogNameSuffix = 9999;
constexpr int MaxLogNameSuffixBytes = 5; // "-9999"

QString withDelimiter(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// A code becomes one folder name, never a path, and one short enough for
// the file system.
QString folderNameOfCode(QString code)
{
    code.replace(u'/', u'_').replace(u'\\', u'_');
    if (code == QStringLiteral(".") || code == QStringLiteral(".."))
        code = QStringLiteral("_");
    return ShortenedFileNamePart(code, 0);
}

QString withoutPathInvalidCharacters(QString path)
{
    for (QChar& c : path)
        if (c.unicode() < 32 || c == u'"' || c == u'<' || c == u'>' || c == u'|')
            c = u'_';
    return path;
}

// A log written while the program was killed or the power failed leaves its
// hidden staging file (".<name>.<8 hex digits>.tmp") behind. Only the
// workbench stages files in a log folder, one at a time, so every such file
// there is a leftover and goes before the next log is written.
void removeStagedLeftovers(const QString& folder)
{
    static const QRegularExpression staged(QStringLiteral("^\\..+\\.[0-9a-f]{8}\\.tmp$"));
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden))
        if (staged.match(name).hasMatch())
            QFile::remove(dir.filePath(name));
}

} // namespace

QString BatchLoggingDirectory(const QString& ALoggingDirectory, std::int32_t ASplitBatchesOption,
                              const QString& ADeliveryCode, const QString& ATimeCode, const QDateTime& ANow)
{
    if (ASplitBatchesOption == sboOff)
        return withDelimiter(ALoggingDirectory);
    QString subfolder;
    if (ASplitBatchesOption == sboDeliveryCode)
        subfolder = folderNameOfCode(ADeliveryCode) + u'/' + folderNameOfCode(QString(ATimeCode).remove(u':')) + u'/';
    else
        subfolder = ANow.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    return withoutPathInvalidCharacters(withDelimiter(ALoggingDirectory) + withDelimiter(subfolder));
}

QString ExperimentLogFileName(const QString& ACurrentLoggingDirectory, const QDateTime& AWrittenAt,
                              const QString& AConfigurationName)
{
    const QString stamp = AWrittenAt.toString(QStringLiteral("yyyyMMdd-HHmmss-"));
    const QString extension = QStringLiteral(".log");
    const int reserved = int(stamp.size() + extension.size()) + MaxLogNameSuffixBytes;
    return ACurrentLoggingDirectory + stamp + ShortenedFileNamePart(ReplaceInvalidFileNameChars(AConfigurationName), reserved)
        + extension;
}

QString WriteExperimentLog(const QString& AFileName, const QStringList& ALines)
{
    const QFileInfo target(AFileName);
    const QString folder = target.path();
    removeStagedLeftovers(folder);
    QString stem = target.fileName();
    if (stem.endsWith(QStringLiteral(".log")))
        stem.chop(4);
    TStagedFile file(folder, target.fileName(), TextFileContent(ALines), 0666);
    QString name = AFileName;
    for (int suffix = 2; !file.PublishAs(name); ++suffix) {
        if (suffix > MaxLogNameSuffix)
            throw EQLXError(QStringLiteral("Cannot write file \"%1\": too many logs of that name").arg(AFileName));
        name = QStringLiteral("%1/%2-%3.log").arg(folder, stem).arg(suffix);
    }
    return name;
}

} // namespace qlx::studio
