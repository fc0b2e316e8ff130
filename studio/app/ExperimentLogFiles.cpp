#include "studio/app/ExperimentLogFiles.h"

#include "studio/exchange/StagedFile.h"
#include "studio/model/QLXError.h"
#include "studio/model/UQLXMeasurementConfiguration.h"

#include <QFileInfo>

namespace qlx::studio {
namespace {

// More logs of one configuration within one second than anyone takes.
constexpr int MaxLogNameSuffix = 9999;

QString withDelimiter(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// A code becomes one folder name, never a path.
QString folderNameOfCode(QString code)
{
    code.replace(u'/', u'_').replace(u'\\', u'_');
    if (code == QStringLiteral(".") || code == QStringLiteral(".."))
        code = QStringLiteral("_");
    return code;
}

QString withoutPathInvalidCharacters(QString path)
{
    for (QChar& c : path)
        if (c.unicode() < 32 || c == u'"' || c == u'<' || c == u'>' || c == u'|')
            c = u'_';
    return path;
}

} // namespace

QString BatchLoggingDirectory(const QString& ALoggingDirectory, int ASplitBatchesOption,
                              const QString& ADeliveryCode, const QString& ATimeCode, const QDateTime& ANow)
{
    if (ASplitBatchesOption == 0)
        return withDelimiter(ALoggingDirectory);
    QString subfolder;
    if (ASplitBatchesOption == 2)
        subfolder = folderNameOfCode(ADeliveryCode) + u'/' + folderNameOfCode(QString(ATimeCode).remove(u':')) + u'/';
    else
        subfolder = ANow.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    return withoutPathInvalidCharacters(withDelimiter(ALoggingDirectory) + withDelimiter(subfolder));
}

QString ExperimentLogFileName(const QString& ACurrentLoggingDirectory, const QDateTime& AWrittenAt,
                              const QString& AConfigurationName)
{
    return ACurrentLoggingDirectory + AWrittenAt.toString(QStringLiteral("yyyyMMdd-HHmmss-"))
        + ReplaceInvalidFileNameChars(AConfigurationName) + QStringLiteral(".log");
}

QString WriteExperimentLog(const QString& AFileName, const QStringList& ALines)
{
    const QFileInfo target(AFileName);
    const QString folder = target.path();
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
