/*
 * Carries out the series report and the opening of stored series through dialogs, messages, a
 * clock and a progress display handed in as parts. A report is made and written on the calling
 * thread. A series is opened by picking a folder or files, then its logs are read on a background
 * thread that can be stopped, and unreadable logs are named to the user. Taking a series hands the
 * curves to a callback one by one. Each operation that shows progress hides it on every exit
 * through a scope guard.
 */
#include "studio/app/SeriesFiles.h"

#include "common/MessageSeam.h"
#include "studio/app/BackgroundWork.h"
#include "studio/app/ExperimentLogReader.h"
#include "studio/app/FileNames.h"
#include "studio/app/IFileDialogs.h"
#include "studio/app/IProgressDisplay.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <exception>

namespace qlx::studio {

// With more failures than MaxNamedLogFailures, only the first that many are named, one per line.
// For three failures over the limit, the last line reads "... and 3 more".
QString NamedFailures(const QStringList& AFailures)
{
    QStringList named = AFailures.mid(0, MaxNamedLogFailures);
    if (AFailures.size() > MaxNamedLogFailures)
        named += QStringLiteral("... and %1 more").arg(AFailures.size() - MaxNamedLogFailures);
    return named.join(QStringLiteral("\r\n"));
}

TSeriesFiles::TSeriesFiles(TParts AParts) : FParts(std::move(AParts)) {}

void TSeriesFiles::ReportSeries(const TReportContentMaker& AMakeContent, const QString& AStartFolder)
{
    const std::optional<QString> chosen = FParts.SaveReportDialog.PickSaveFileName(
        QStringLiteral("Please provide a filename for the series report"), QStringLiteral("report.pdf"),
        QStringLiteral("PDF document (*.pdf)"), AStartFolder);
    if (!chosen)
        return;
    const QString fileName = WithDefaultExtension(*chosen, QStringLiteral("pdf"));
    try {
        // On the window's thread (the report draws with the chart's classes),
        // handing the progress display a turn as the pages are done.
        const auto hide = qScopeGuard([this] { FParts.Progress.HideProgress(); });
        TProgressTurns turns(FParts.Progress, QStringLiteral("Writing the series report"), 1);
        // The content is made only now, after a name was chosen, with the clock's time as its
        // creation time. The page count the writer reports sets the total of the turns, and Step's
        // result is handed back to the writer.
        FParts.ReportWriter.WriteSeriesReport(fileName, AMakeContent(FParts.Clock()), [&](int ADone, int ATotal) {
            turns.SetTotal(ATotal);
            return turns.Step(ADone);
        });
    } catch (const std::exception& error) {
        FParts.Messages.present({QStringLiteral("Error"),
                                 QStringLiteral("Failed to write series report to file %1! %2")
                                     .arg(fileName, QString::fromUtf8(error.what())),
                                 MessageIcon::Error, MessageButtons::OK});
    }
}

std::optional<TOpenedSeries> TSeriesFiles::OpenSeriesFolder(const QString& AStartFolder)
{
    const std::optional<QString> folder = FParts.SelectSeriesFolderDialog.PickFolder(
        QStringLiteral("Please select a folder of experiment logs"), AStartFolder, QStringLiteral("Open"));
    if (!folder)
        return std::nullopt;
    // An empty folder is reported before any progress is shown.
    const QStringList logs = ExperimentLogsInFolder(*folder);
    if (logs.isEmpty()) {
        FParts.Messages.present({QStringLiteral("Information"),
                                 QStringLiteral("The folder \"%1\" holds no experiment logs (*.log).").arg(*folder),
                                 MessageIcon::Information, MessageButtons::OK});
        return std::nullopt;
    }
    return ReadSeries(logs, *folder, *folder);
}

std::optional<TOpenedSeries> TSeriesFiles::OpenSeriesFiles(const QString& AStartFolder)
{
    std::optional<QStringList> logs = FParts.OpenSeriesLogsDialog.PickOpenFileNames(
        QStringLiteral("Please select the experiment logs of a series"),
        QStringLiteral("Experiment logs (*.log);;All files (*)"), AStartFolder);
    if (!logs || logs->isEmpty())
        return std::nullopt;
    // Sorted so that the curves come in log file-name order, as when reading a folder. The folder
    // kept is that of the first file after sorting.
    SortByLogFileName(*logs);
    const QString folder = QFileInfo(logs->front()).path();
    // For example, Source reads "5 chosen logs in /data/run".
    return ReadSeries(*logs, QStringLiteral("%1 chosen logs in %2").arg(logs->size()).arg(folder), folder);
}

std::optional<TOpenedSeries> TSeriesFiles::ReadSeries(const QStringList& AFileNames, const QString& ASource,
                                                      const QString& AFolder)
{
    const auto hide = qScopeGuard([this] { FParts.Progress.HideProgress(); });
    // Read on a thread of its own: thousands of logs take seconds.
    std::optional<TStoredSeries> stored;
    const bool completed = RunInBackground(
        FParts.Progress, QStringLiteral("Reading experiment logs"), int(AFileNames.size()),
        [&](TWorkProgress& AProgress) {
            // Returning false once a stop is requested lets the reading end early.
            stored = ReadExperimentLogs(AFileNames, [&](int ADone, int) {
                AProgress.SetDone(ADone);
                return !AProgress.StopRequested();
            });
        });
    // A stopped read, or one that gave no result, returns none without a message.
    if (!completed || !stored)
        return std::nullopt;
    // Not one log could be read: an error names the failures and nothing is returned.
    if (stored->Curves.empty()) {
        FParts.Messages.present({QStringLiteral("Error"),
                                 QStringLiteral("No experiment log could be read:\r\n\r\n%1")
                                     .arg(NamedFailures(stored->Failures)),
                                 MessageIcon::Error, MessageButtons::OK});
        return std::nullopt;
    }
    // Some logs failed: the user is warned, and the curves that were read are still returned.
    if (!stored->Failures.isEmpty())
        FParts.Messages.present({QStringLiteral("Warning"),
                                 QStringLiteral("The following experiment logs could not be read:\r\n\r\n%1\r\n\r\n"
                                                "The other %2 logs were loaded.")
                                     .arg(NamedFailures(stored->Failures))
                                     .arg(stored->Curves.size()),
                                 MessageIcon::Warning, MessageButtons::OK});
    return TOpenedSeries{std::move(stored->Curves), ASource, AFolder};
}

bool TSeriesFiles::TakeSeries(std::vector<TDataPoints> ACurves, const TCurveTaker& ATake)
{
    const auto hide = qScopeGuard([this] { FParts.Progress.HideProgress(); });
    const int total = int(ACurves.size());
    TProgressTurns turns(FParts.Progress, QStringLiteral("Evaluating and drawing the series"), total);
    for (int i = 0; i < total; ++i) {
        // Each curve is moved out into ATake, leaving its entry in this copy of the vector empty.
        ATake(std::move(ACurves[std::size_t(i)]));
        // Step is called with the count taken so far (1, 2, 3 for three curves). A false result
        // stops before the next curve, and the caller drops the curves already taken.
        if (!turns.Step(i + 1))
            return false;
    }
    return true;
}

} // namespace qlx::studio
