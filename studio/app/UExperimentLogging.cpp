/*
 * Writes one experiment log per measurement into a folder chosen per series, and exports a summary
 * file the user names. LogExperiment works out the folder through DetermineBatchLoggingDirectory
 * when the series has just one measurement or no folder is known yet. EnsureLoggingDirectory then
 * makes that folder or lets the user pick another, and only after that is the newest protocol
 * written. The folder string belongs to the caller and is rewritten in place, so a folder picked
 * as an alternative stays in use for the rest of the series. Write failures reach the user through
 * the message presenter and are not thrown on.
 */
#include "studio/app/UExperimentLogging.h"

#include "common/MessageSeam.h"
#include "studio/app/BackgroundWork.h"
#include "studio/app/IProgressDisplay.h"
#include "studio/app/ExperimentLogFiles.h"
#include "studio/app/IFileDialogs.h"
#include "studio/app/SummaryExport.h"
#include "studio/app/UQLXStudioSettings.h"
#include "studio/model/UQLXMeasurement.h"
#include "studio/model/UQLXMeasurementConfiguration.h"

#include <QDir>
#include <QScopeGuard>
#include <exception>

namespace qlx::studio {

TExperimentLogging::TExperimentLogging(IMessagePresenter& AMessages, IFolderPicker& ASelectLoggingDirectoryDialog,
                                       ISaveFileDialog& ASaveBatchDataDialog, IProgressDisplay& AProgress,
                                       TClock AClock)
    : FMessages(AMessages)
    , FSelectLoggingDirectoryDialog(ASelectLoggingDirectoryDialog)
    , FSaveBatchDataDialog(ASaveBatchDataDialog)
    , FProgress(AProgress)
    , FClock(std::move(AClock))
{
}

void TExperimentLogging::LogExperiment(const TQLXMeasurementSeries& ASeries,
                                       const TQLXMeasurementConfiguration& AConfiguration,
                                       const TQLXStudioSettings& ASettings,
                                       const std::optional<TLumoraParameters>& ALumoraParameters,
                                       QString& ACurrentLoggingDirectory)
{
    // An empty series has no newest measurement, and back() below needs one.
    if (ASeries.empty())
        return;
    // Without a folder the log would land in the working directory.
    if (ASeries.size() == 1 || ACurrentLoggingDirectory.isEmpty())
        DetermineBatchLoggingDirectory(ASettings, ALumoraParameters, ACurrentLoggingDirectory);
    // The folder is checked and made before every log, not only at the start of a series. When the
    // user declines, this measurement goes unlogged and the folder string stays as it was, so the
    // next measurement asks again.
    if (!EnsureLoggingDirectory(ACurrentLoggingDirectory))
        return;
    // The name joins the folder, the clock's current time and the name of the evaluation
    // configuration.
    const QString fileName =
        ExperimentLogFileName(ACurrentLoggingDirectory, FClock(), AConfiguration.MeasurementEvaluation().Name());
    try {
        // Only the last measurement's protocol is written, so each call logs exactly one
        // measurement.
        WriteExperimentLog(fileName, ASeries.back()->GetProtocol());
    } catch (const std::exception& error) {
        // Any std::exception from writing is shown with its what() text, and the method returns
        // normally.
        FMessages.present({QStringLiteral("Error"),
                           QStringLiteral("Failed to write experiment log file \"%1\"! %2")
                               .arg(fileName, QString::fromUtf8(error.what())),
                           MessageIcon::Error, MessageButtons::OK});
    }
}

void TExperimentLogging::DetermineBatchLoggingDirectory(const TQLXStudioSettings& ASettings,
                                                        const std::optional<TLumoraParameters>& ALumoraParameters,
                                                        QString& ACurrentLoggingDirectory) const
{
    // Without Lumora parameters, a default-constructed set supplies the delivery and time codes.
    const TLumoraParameters parameters = ALumoraParameters.value_or(TLumoraParameters());
    // The base logging folder, the split option, both codes and the current time together give the
    // series folder.
    ACurrentLoggingDirectory = BatchLoggingDirectory(ASettings.LoggingDirectory(), ASettings.SplitBatchesOption(),
                                                     parameters.DeliveryCode, parameters.TimeCode, FClock());
}

bool TExperimentLogging::EnsureLoggingDirectory(QString& ACurrentLoggingDirectory)
{
    // QDir::mkpath also makes missing parent folders, and it returns true when the path already
    // exists.
    if (QDir().mkpath(ACurrentLoggingDirectory))
        return true;
    const MessageAnswer answer = FMessages.present(
        {QStringLiteral("Error"),
         QStringLiteral("Failed to create application log folder \"%1\"!\r\n\r\nDo you want to select an alternative "
                        "logging folder? Otherwise experiment logging is not possible.")
             .arg(ACurrentLoggingDirectory),
         MessageIcon::Error, MessageButtons::YesNo});
    // Any answer other than Yes ends logging for this measurement.
    if (answer != MessageAnswer::Yes)
        return false;
    const std::optional<QString> folder = FSelectLoggingDirectoryDialog.PickFolder(
        QStringLiteral("Please select an alternative logging directory"), QString(), QStringLiteral("Select"));
    if (!folder)
        return false;
    // A trailing slash is appended when missing, so "D:/logs" becomes "D:/logs/". True is then
    // returned without making or checking the picked folder.
    ACurrentLoggingDirectory = folder->endsWith(u'/') ? *folder : *folder + u'/';
    return true;
}

void TExperimentLogging::ExportSummaryData(const TQLXMeasurementSeries& ASeries, const QString& AStartFolder)
{
    const std::optional<QString> chosen = FSaveBatchDataDialog.PickSaveFileName(
        QStringLiteral("Please provide a filename for summary export"), QStringLiteral("summary.csv"),
        QStringLiteral("Textfile containing tab-separated values (*.csv)"), AStartFolder);
    if (!chosen)
        return;
    // The dialog's choice passes through SummaryFileName, and the result is both the file written
    // and the name in any error message.
    const QString fileName = SummaryFileName(*chosen);
    try {
        // The line count is taken first because it sets the range of the progress display.
        const qsizetype lines = SummaryLineCount(ASeries);
        // The guard lives inside the try block, so the progress is hidden on both success and
        // exception, before the catch shows its message.
        const auto hide = qScopeGuard([this] { FProgress.HideProgress(); });
        // The series stays as it is meanwhile: the progress dialog is modal.
        RunInBackground(FProgress, QStringLiteral("Exporting summary data"), int(lines), [&](TWorkProgress& AProgress) {
            WriteSummaryFile(
                fileName, lines, [&](qsizetype AIndex) { return SummaryLine(ASeries, AIndex); },
                [&](qsizetype ADone) {
                    // Each reported count moves the progress. Returning false once the user asks
                    // to stop tells WriteSummaryFile to end early.
                    AProgress.SetDone(int(ADone));
                    return !AProgress.StopRequested();
                });
        });
    } catch (const std::exception& error) {
        FMessages.present({QStringLiteral("Error"),
                           QStringLiteral("Failed to export summary data to file %1! %2")
                               .arg(fileName, QString::fromUtf8(error.what())),
                           MessageIcon::Error, MessageButtons::OK});
    }
}

} // namespace qlx::studio
