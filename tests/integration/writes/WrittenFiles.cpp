/*
 * Pairs each kind of file the driver and studio write with a writer that stamps a content number
 * into it and a loader that gives that number back only when the file reads back without an error.
 * The writers make each content large, through repeated text or 2000 rows, so that a kill can land
 * in the middle of a write. The table from writtenFiles is static, so pointers from
 * findWrittenFile stay valid; qlx-write-loop finds a kind by its name, and the kill test checks
 * each loaded number against a fresh write of the same number.
 */
#include "tests/integration/writes/WrittenFiles.h"

#include "driver/settings/ConfigRecord.h"
#include "studio/app/ExperimentLogFiles.h"
#include "studio/app/SummaryExport.h"
#include "studio/app/UQLXStudioSettings.h"
#include "studio/model/QLXError.h"
#include "studio/model/UClassRegister.h"
#include "studio/model/UQLXMeasurementConfiguration.h"

#include <QFile>
#include <QRegularExpression>
#include <exception>

namespace qlx::test {
namespace {

// The number at the end of a text such as "ttyS12"; nothing without one.
std::optional<int> trailingNumber(const QString& text, const QString& head)
{
    // Nothing when the head is missing or the rest is not a whole number: "ttyS12" with head
    // "ttyS" gives 12, while "ttyS" alone or "COM3" gives nothing.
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
    // Any read result other than Ok counts as a file that does not load.
    if (record.read(path) != driver::ConfigRecord::ReadResult::Ok)
        return std::nullopt;
    return trailingNumber(QString::fromLatin1(record.portName()), "ttyS");
}

const studio::TClassRegister& evaluations()
{
    // Built once on first use and shared, so every configuration is written and loaded against the
    // same set of built-in evaluations.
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
    // The generation's digits are repeated 20000 times: 40000 characters for generation 12.
    configuration.MeasurementEvaluation().SetComment(QString::number(generation).repeated(20000));
    // One of every registered evaluation is added, so the whole set is written each time.
    for (const QString& caption : evaluations().GetClassCaptions())
        configuration.MeasurementEvaluation().Evaluations().push_back(
            evaluations().GetClassFromCaption(caption).Create());
    configuration.WriteToFile(path);
}

std::optional<int> loadConfiguration(const QString& path)
{
    // Any standard exception from loading counts as a file that does not load.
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
    // Writer and loader both start from the same three folders, so only the saved content differs
    // between generations.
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

// A table of text lines as the log and the export hold them: a head naming
// the content's number, then rows enough to make the write take a while.
QStringList numberedLines(const QString& head, int generation)
{
    // 2001 lines in all: the head, then rows such as "3.00\t7.000" for row 3 of generation 7.
    QStringList lines{head.arg(generation)};
    for (int row = 0; row < 2000; ++row)
        lines.append(QStringLiteral("%1.00\t%2.000").arg(row).arg(generation));
    return lines;
}

// Reads such a table back: every line ended by CR LF, the head, every row.
std::optional<int> loadNumberedLines(const QString& path, const QString& head)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // A missing final CR LF marks a write cut short; dropping that last pair keeps split from
    // yielding an empty last line.
    if (!bytes.endsWith("\r\n"))
        return std::nullopt;
    const QStringList lines = QString::fromUtf8(bytes.chopped(2)).split(QStringLiteral("\r\n"));
    // The head's text around %1 is escaped, so "Experiment %1" matches "Experiment 12" and the
    // brackets of the summary head match literally.
    const QRegularExpression numbered(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(head.section(QStringLiteral("%1"), 0, 0)) + QStringLiteral("(\\d+)")
        + QRegularExpression::escape(head.section(QStringLiteral("%1"), 1))));
    const QRegularExpressionMatch match = numbered.match(lines.first());
    const std::optional<int> generation =
        match.hasMatch() ? std::optional<int>(match.captured(1).toInt()) : std::nullopt;
    // Comparing with a freshly built table rejects any row cut short or left from another
    // generation.
    if (!generation || lines != numberedLines(head, *generation))
        return std::nullopt;
    return generation;
}

const QString LogHead = QStringLiteral("Experiment %1");
const QString SummaryHead = QStringLiteral("Deflection /mm\tForce (#%1) /kg");

void writeLog(const QString& path, int generation)
{
    studio::WriteExperimentLog(path, numberedLines(LogHead, generation));
}

std::optional<int> loadLog(const QString& path)
{
    return loadNumberedLines(path, LogHead);
}

void writeSummary(const QString& path, int generation)
{
    studio::WriteSummaryFile(path, numberedLines(SummaryHead, generation));
}

std::optional<int> loadSummary(const QString& path)
{
    return loadNumberedLines(path, SummaryHead);
}

} // namespace

const std::vector<WrittenFile>& writtenFiles()
{
    using enum WrittenFile::Writes;
    // Only the config record and the experiment log set the write mode and the leftovers flag
    // here.
    static const std::vector<WrittenFile> files{
        {"config-record", "QLX_DLL.CFG", writeRecord, loadRecord, Replacing, true},
        {"measurement-configuration", "Apples.config", writeConfiguration, loadConfiguration},
        {"settings", "settings.ini", writeSettings, loadSettings},
        {"experiment-log", "20261212-101500-Apples.log", writeLog, loadLog, Beside, true},
        {"summary-export", "Apples.csv", writeSummary, loadSummary},
    };
    return files;
}

const WrittenFile* findWrittenFile(const QString& kind)
{
    // Kinds are matched exactly; an unknown kind gives nullptr, which makes qlx-write-loop print
    // its usage.
    for (const WrittenFile& file : writtenFiles())
        if (kind == QLatin1String(file.kind))
            return &file;
    return nullptr;
}

} // namespace qlx::test
