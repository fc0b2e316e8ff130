/*
 * Imports a folder tree of experiment logs into a history store. ImportExperimentLogs lists every
 * folder below the start folder in sorted order and counts all logs first, so progress has a
 * total. It then reads each log's curve, its evaluation results and its time, and groups the
 * readable logs of one folder into series by configuration name and pauses. Series and measurement
 * ids are name-based UUIDs under a fixed namespace, built from the relative folder path and the
 * log's name, so they stay the same from one import to the next. RunHistoryImport wraps this with
 * a folder prompt, a progress display hidden on exit, and a report message.
 */
#include "studio/app/HistoryImport.h"

#include "common/MessageSeam.h"
#include "studio/app/ExperimentLogReader.h"
#include "studio/app/IFileDialogs.h"
#include "studio/app/IProgressDisplay.h"
#include "studio/app/SeriesFiles.h"
#include "studio/app/SeriesStatistics.h"
#include "studio/model/QLXError.h"
#include "studio/store/IHistoryStore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>

namespace qlx::studio {
namespace {

// A pause longer than this between two logs of one folder starts a new series.
constexpr qint64 SeriesPauseSeconds = 3600;
const QString ImportTitle = QStringLiteral("Importing experiment logs");
// Names the import's ids: fixed, so that an import again gives the same ids.
const QUuid ImportNamespace = QUuid::fromString(QStringLiteral("{5d1e0c4a-8f0b-4c5e-9a51-3b7c2f9e6d10}"));

// Decodes one line as UTF-8 and drops a trailing carriage return, so logs with CRLF endings
// compare like LF ones.
QString LineWithoutEnd(QByteArrayView ALine)
{
    QString line = QString::fromUtf8(ALine);
    if (line.endsWith(u'\r'))
        line.chop(1);
    return line;
}

// The configuration's name in a log's name: what follows the time stamp,
// without a "-N" of a second log in the same second.
QString ConfigurationOfName(const QString& AFileName)
{
    QString name = QFileInfo(AFileName).completeBaseName();
    // A name that starts with a valid time stamp loses its first 16 characters, the stamp and its
    // dash; e.g. "<stamp>-Apple-2.log" gives "Apple-2", and removing the counter then leaves
    // "Apple".
    if (LogTimeOfName(AFileName))
        name = name.mid(16);
    static const QRegularExpression counter(QStringLiteral("-[0-9]+$"));
    return name.remove(counter);
}

TDisplacementResolution ResolutionOf(const TDataPoints& APoints)
{
    // With fewer than two points no step can be measured, so dr01 is taken.
    if (APoints.size() < 2)
        return dr01;
    // The deflection step between the first two points picks the resolution: e.g. a step of 0.5
    // gives dr05, 0.1 gives dr01 and 0.01 gives dr001.
    const float step = APoints[1].Deflection - APoints[0].Deflection;
    return step > 0.3f ? dr05 : step > 0.05f ? dr01 : dr001;
}

// A log read in full before grouping: its time decides where series break, and its points and
// results become the measurement.
struct TLog {
    QString FileName;
    QDateTime Time;
    TDataPoints Points;
    std::vector<THistoryResult> Results;
};

} // namespace

std::optional<QDateTime> LogTimeOfName(const QString& AFileName)
{
    const QString name = QFileInfo(AFileName).fileName();
    // The name needs 15 characters of stamp followed by a dash at index 15, and the stamp must
    // also parse as a real date and time; otherwise there is no time.
    if (name.size() < 16 || name[15] != u'-')
        return std::nullopt;
    const QDateTime time = QDateTime::fromString(name.left(15), QStringLiteral("yyyyMMdd-HHmmss"));
    return time.isValid() ? std::optional(time) : std::nullopt;
}

std::vector<THistoryResult> LoggedResults(QByteArrayView AContent)
{
    std::vector<THistoryResult> results;
    // Counts the labels seen so far so that a repeated label gets a number: the second "Max"
    // becomes "Max (2)", the third "Max (3)".
    QHash<QString, int> uses;
    bool inResults = false, inValues = false;
    QString caption;
    // Walks the content line by line on views, without copying the whole text; the last line needs
    // no newline.
    for (QByteArrayView rest = AContent; !rest.isEmpty();) {
        const qsizetype end = rest.indexOf('\n');
        const QString line = LineWithoutEnd(rest.first(end < 0 ? rest.size() : end));
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        if (!inResults) {
            // Nothing counts before a line that is exactly "Evaluation results"; after it, parsing
            // stays on to the end of the content.
            inResults = line == QLatin1String("Evaluation results");
            continue;
        }
        if (line.startsWith(QLatin1String("- "))) {
            // A line starting with "- " begins a new block, so the caption and the values mode are
            // reset.
            caption.clear();
            inValues = false;
        } else if (line.size() >= 2 && line.startsWith(u'"') && line.endsWith(u'"')) {
            // A quoted line sets the caption that prefixes the labels that follow it.
            caption = line.mid(1, line.size() - 2).trimmed();
        } else if (line == QLatin1String("  Parameters:")) {
            inValues = false;
        } else if (line == QLatin1String("  Values:")) {
            inValues = true;
        } else if (inValues && line.startsWith(QLatin1String("  "))) {
            const QString body = line.mid(2);
            // The last ": " splits the name from the value, so a name may itself contain ": "; a
            // line without it, or with it at the start, is skipped.
            const qsizetype colon = body.lastIndexOf(QLatin1String(": "));
            if (colon <= 0)
                continue;
            const QString valueAndUnit = body.mid(colon + 2);
            const qsizetype space = valueAndUnit.indexOf(u' ');
            // With caption "Firmness" and body "Max: 12.5 N", the label is "Firmness: Max", the
            // unit "N", and "12.5" goes to ParseLogValue; without a space the whole value text is
            // parsed and the unit stays empty.
            QString label = caption.isEmpty() ? body.left(colon) : caption + QStringLiteral(": ") + body.left(colon);
            const int use = ++uses[label];
            if (use > 1)
                label += QStringLiteral(" (%1)").arg(use);
            THistoryResult result{label, {}, space < 0 ? QString() : valueAndUnit.mid(space + 1).trimmed(), 0,
                                  std::nullopt};
            // When ParseLogValue finds no number, e.g. for "-", the result keeps the empty value
            // and zero decimals it was built with.
            if (const std::optional<TLogValue> number = ParseLogValue(valueAndUnit.left(space))) {
                result.Value = number->Number;
                result.Decimals = number->Decimals;
            }
            results.push_back(std::move(result));
        }
    }
    return results;
}

std::optional<THistoryImportReport> ImportExperimentLogs(const QString& AFolder, IHistoryStore& AStore,
                                                         const THistoryStation& AStation,
                                                         const TReadProgress& AProgress)
{
    THistoryImportReport report;
    report.Folder = AFolder;
    QStringList folders{AFolder};
    // Every subfolder at any depth is added; sorting the paths gives the same folder order on each
    // import.
    QDirIterator below(AFolder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (below.hasNext())
        folders += below.next();
    folders.sort();
    std::vector<QStringList> logsPerFolder;
    // All folders are listed before any log is read, so progress has the full log count from its
    // first call.
    for (const QString& folder : folders) {
        logsPerFolder.push_back(ExperimentLogsInFolder(folder));
        report.Logs += int(logsPerFolder.back().size());
    }
    int done = 0;
    for (std::size_t f = 0; f < logsPerFolder.size(); ++f) {
        // The folder's path relative to the start folder goes into the series ids, so the ids do
        // not depend on where the tree lies.
        const QString folderName = QDir(AFolder).relativeFilePath(folders[qsizetype(f)]);
        std::vector<TLog> logs;
        for (const QString& fileName : logsPerFolder[f]) {
            // Progress is asked before each log; a false answer stops at once and returns none,
            // while measurements already handed to the store stay there.
            if (AProgress && !AProgress(done, report.Logs))
                return std::nullopt;
            ++done;
            try {
                // An EQLXError while reading lists the log as a failure and leaves it out of every
                // series.
                TLog log{fileName, {}, ReadExperimentLog(fileName), {}};
                QFile file(fileName);
                // Results are read separately from the raw file, up to MaxExperimentLogSize bytes;
                // if the file cannot be opened, the log still counts with no results.
                if (file.open(QIODevice::ReadOnly))
                    log.Results = LoggedResults(file.read(MaxExperimentLogSize));
                // The name's time stamp wins; the file's modification time is used only for a name
                // without one.
                log.Time = LogTimeOfName(fileName).value_or(QFileInfo(fileName).lastModified());
                logs.push_back(std::move(log));
            } catch (const EQLXError& error) {
                report.Failures += QStringLiteral("%1: %2").arg(QFileInfo(fileName).fileName(), error.Message());
            }
        }
        THistorySeries series;
        int index = 0;
        for (std::size_t i = 0; i < logs.size(); ++i) {
            const TLog& log = logs[i];
            const QString name = QFileInfo(log.FileName).fileName();
            const QString configuration = ConfigurationOfName(log.FileName);
            // A new series begins at the folder's first log, when the configuration name changes,
            // or after more than an hour since the previous log; e.g. logs of one configuration at
            // 10:00, 10:40 and 11:50 give two series.
            if (i == 0 || configuration != series.ConfigurationName
                || logs[i - 1].Time.secsTo(log.Time) > SeriesPauseSeconds) {
                series = THistorySeries();
                // The series id comes from the relative folder and its first log's name, and each
                // measurement id from the series id and its own log's name, so importing the same
                // logs again yields the same ids.
                series.Id = QUuid::createUuidV5(ImportNamespace, folderName + u'/' + name);
                series.Kind = THistorySeriesKind::Import;
                series.Started = log.Time;
                series.ConfigurationName = configuration;
                series.Resolution = ResolutionOf(log.Points);
                series.Station = AStation.Station;
                series.UserLogin = AStation.UserLogin;
                series.ProgramVersion = AStation.ProgramVersion;
                series.Source = folders[qsizetype(f)];
                index = 0;
                ++report.Series;
            }
            // Ended moves on with every log, and each entry carries a copy of the series as far as
            // it has grown.
            series.Ended = log.Time;
            THistoryEntry entry{series, {}};
            THistoryMeasurement& measurement = entry.Measurement;
            measurement.Id = QUuid::createUuidV5(series.Id, name);
            // Indexes count from 1 within each series.
            measurement.Index = ++index;
            measurement.Time = log.Time;
            measurement.Points = log.Points;
            measurement.Results = log.Results;
            AStore.KeepMeasurement(entry);
            // Counts measurements handed to the store, whether or not the store already held them.
            ++report.Fruits;
        }
    }
    if (AProgress)
        AProgress(done, report.Logs);
    return report;
}

QString HistoryImportReportText(const THistoryImportReport& AReport)
{
    // Lines are joined with CRLF; since a failed log adds no measurement, e.g. 12 logs with one
    // failure give at most 11 fruits.
    QString text = QStringLiteral("Experiment logs in \"%1\": %2\r\nSeries kept in the history: %3\r\n"
                                  "Fruits kept: %4 (those kept by an earlier import are not added again)")
                       .arg(AReport.Folder)
                       .arg(AReport.Logs)
                       .arg(AReport.Series)
                       .arg(AReport.Fruits);
    if (!AReport.Failures.isEmpty())
        text += QStringLiteral("\r\n\r\nThe following experiment logs could not be read:\r\n\r\n%1")
                    .arg(NamedFailures(AReport.Failures));
    return text;
}

bool RunHistoryImport(IFolderPicker& AFolderPicker, IProgressDisplay& AProgress, IMessagePresenter& AMessages,
                      IHistoryStore& AStore, const THistoryStation& AStation, const QString& AStartFolder)
{
    const std::optional<QString> folder = AFolderPicker.PickFolder(
        QStringLiteral("Please select a folder of experiment logs to import into the history"), AStartFolder);
    if (!folder)
        return false;
    std::optional<THistoryImportReport> report;
    {
        // The guard hides the progress when the import leaves this block, whether it finished, was
        // stopped or threw.
        const auto hide = qScopeGuard([&] { AProgress.HideProgress(); });
        report = ImportExperimentLogs(*folder, AStore, AStation, [&](int ADone, int ATotal) {
            return AProgress.ShowProgress(ImportTitle, ADone, ATotal);
        });
    }
    // A stopped import shows no report and counts as nothing imported.
    if (!report)
        return false;
    // The message is a warning when nothing was kept or any log failed; the result is true once a
    // single measurement was handed over.
    const bool nothing = report->Fruits == 0;
    AMessages.present({QStringLiteral("History import"), HistoryImportReportText(*report),
                       nothing || !report->Failures.isEmpty() ? MessageIcon::Warning : MessageIcon::Information,
                       MessageButtons::OK});
    return !nothing;
}

} // namespace qlx::studio
