#include "tests/integration/writes/WrittenFiles.h"

#include "driver/settings/ConfigRecord.h"
#include "studio/app/UQLXStudioSettings.h"
#include "studio/model/UClassRegister.h"
#include "studio/model/UQLXMeasurementConfiguration.h"

#include <exception>

namespace qlx::test {
namespace {

// The number at the end of a text such as "ttyS12"; nothing without one.
std::optional<int> trailingNumber(const QString& text, const QString& head)
{
    bool ok = false;
    const int number = text.startsWith(head) ? text.mid(head.size()).toInt(&ok) : 0;
    return ok ? std::optional<int>(number) : std::nullopt;
}

void writeRecord(const QString& path, int generation)
{
    driver::ConfigRecord record;
    record.setPortName("ttyS" + QByteArray::number(generation));
    record.write(path);
}

std::optional<int> loadRecord(const QString& path)
{
    driver::ConfigRecord record;
    if (record.read(path) != driver::ConfigRecord::ReadResult::Ok)
        return std::nullopt;
    return trailingNumber(QString::fromLatin1(record.portName()), "ttyS");
}

const studio::TClassRegister& evaluations()
{
    static const studio::TClassRegister registered = [] {
        studio::TClassRegister r;
        studio::RegisterBuiltInEvaluations(r);
        return r;
    }();
    return registered;
}

// A long comment, so that a write takes long enough to be cut in its middle.
void writeConfiguration(const QString& path, int generation)
{
    studio::TQLXMeasurementConfiguration configuration;
    configuration.MeasurementEvaluation().SetName(QStringLiteral("Apples %1").arg(generation));
    configuration.MeasurementEvaluation().SetComment(QString::number(generation).repeated(20000));
    for (const QString& caption : evaluations().GetClassCaptions())
        configuration.MeasurementEvaluation().Evaluations().push_back(
            evaluations().GetClassFromCaption(caption).Create());
    configuration.WriteToFile(path);
}

std::optional<int> loadConfiguration(const QString& path)
{
    try {
        const auto configuration = studio::TQLXMeasurementConfiguration::LoadFromFile(path, evaluations());
        return trailingNumber(configuration->MeasurementEvaluation().Name(), "Apples ");
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The settings name the configuration used last after the content's number;
// a long logging folder makes the write take a while.
studio::TQLXStudioSettings settingsOfNowhere()
{
    return studio::TQLXStudioSettings({"/config", "/shared", "/user"});
}

void writeSettings(const QString& path, int generation)
{
    studio::TQLXStudioSettings settings = settingsOfNowhere();
    settings.SetLastActiveQLXMeasurementConfigurationName(QStringLiteral("Apples %1").arg(generation));
    settings.SetLoggingDirectory("/logs/" + QString::number(generation).repeated(20000));
    settings.SaveToFile(path);
}

std::optional<int> loadSettings(const QString& path)
{
    studio::TQLXStudioSettings settings = settingsOfNowhere();
    try {
        settings.LoadFromFile(path);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return trailingNumber(settings.LastActiveQLXMeasurementConfigurationName(), "Apples ");
}

} // namespace

const std::vector<WrittenFile>& writtenFiles()
{
    static const std::vector<WrittenFile> files{
        {"config-record", "QLX_DLL.CFG", writeRecord, loadRecord, true},
        {"measurement-configuration", "Apples.config", writeConfiguration, loadConfiguration},
        {"settings", "settings.ini", writeSettings, loadSettings},
    };
    return files;
}

const WrittenFile* findWrittenFile(const QString& kind)
{
    for (const WrittenFile& file : writtenFiles())
        if (kind == QLatin1String(file.kind))
            return &file;
    return nullptr;
}

} // namespace qlx::test
