// The measurement workflow of the main window: one fruit ("ONE"), a series
// ("ALL" with pause and continue), and clearing the series.
#include "studio/app/UQLXStudioMainForm.h"

#include "common/MessageSeam.h"
#include "studio/app/EvaluationCopy.h"
#include "studio/app/ExistingFolder.h"
#include "studio/app/LiveCurveDrawing.h"
#include "studio/app/MainFormCharts.h"
#include "studio/app/MainFormDialogs.h"
#include "studio/app/MainFormExchange.h"
#include "studio/app/MainFormHistory.h"
#include "studio/app/MainFormLogging.h"
#include "studio/app/MainFormThreads.h"
#include "studio/app/UMeasurementExecutionForm.h"
#include "studio/app/UQLXStudioSettings.h"
#include "studio/binding/IQLX.h"
#include "studio/model/UQLXMeasurement.h"
#include "studio/model/UQLXMeasurementConfigurations.h"

#include <QScopeGuard>

namespace qlx::studio {

// Returns true once the fruit is measured and appended; false leaves the series unchanged.
// Exceptions from AppendMeasurement pass through to the caller.
bool TQLXStudioMainForm::RunMeasurement()
{
    // One execution dialog for one fruit; the window shows the locks (and the
    // fruit before) while it is open.
    TMeasurementExecutionForm execution(*FQLX);
    TLiveCurveDrawing liveCurve(*FQLX, FChartMeasurement);
    TDataPoints dataPoints;
    // The window is redrawn before the execution dialog takes over.
    DrawNow();
    bool measured = false;
    // An aborted reading leaves no running curve behind.
    const auto dropRunningCurve = qScopeGuard([&] {
        liveCurve.Stop();
        if (!measured && liveCurve.Drawn())
            ShowChartWithoutRunningCurve();
    });
    liveCurve.Start();
    // The execution gets the displacement resolution of the configuration and shows its dialog
    // through the given callback.
    measured = execution.ExecuteMeasurement(
        dataPoints, FCurrentQLXMeasurementConfiguration->MeasurementEvaluation().DisplacementResolution(),
        [this, &execution] { FDialogs.ShowMeasurementExecution(execution); });
    // Live drawing ends before the finished curve is drawn.
    liveCurve.Stop();
    if (!measured)
        return false;
    AppendMeasurement(std::move(dataPoints)); // the finished curve replaces the running one
    return true;
}

// With a series, the selected fruit is drawn again; without one, every chart series is cleared.
void TQLXStudioMainForm::ShowChartWithoutRunningCurve()
{
    if (!FQLXMeasurementSeries.empty()) {
        ShowSelectedMeasurement();
        return;
    }
    for (int index = 1; index <= IMeasurementChart::SeriesCount; ++index)
        FChartMeasurement.Series(index).Clear();
}

// Each configured evaluation is cloned into the new measurement. If one throws, the first
// exception goes to AFailure, later ones are dropped, and the loop goes on.
std::unique_ptr<TQLXMeasurement> TQLXStudioMainForm::EvaluatedMeasurement(TDataPoints ADataPoints,
                                                                          std::exception_ptr& AFailure) const
{
    // The points are shared as constant data among the evaluations of this measurement.
    auto measurement = std::make_unique<TQLXMeasurement>(std::make_shared<const TDataPoints>(std::move(ADataPoints)));
    for (const IQLXMeasurementEvaluationPtr& evaluation :
         FCurrentQLXMeasurementConfiguration->MeasurementEvaluation().Evaluations()) {
        try {
            measurement->AddEvaluation(CloneWithCaptionAndParameters(*evaluation));
        } catch (...) {
            if (!AFailure)
                AFailure = std::current_exception();
        }
    }
    return measurement;
}

void TQLXStudioMainForm::AppendMeasurement(TDataPoints ADataPoints)
{
    // An evaluation that fails keeps its place; the measurement is kept,
    // shown and logged all the same, and the failure is reported after that.
    std::exception_ptr evaluationFailure;
    // The measurement is appended even if an evaluation failed.
    FQLXMeasurementSeries.push_back(EvaluatedMeasurement(std::move(ADataPoints), evaluationFailure));
    // Handed to the history before the fruit is shown as done.
    if (FHistory)
        FHistory->KeepMeasurement(FQLXMeasurementSeries, *FCurrentQLXMeasurementConfiguration,
                                  FCurrentLumoraParameters, FQLX->InstrumentVersion(), FNow());
    // The selector moves to the newest fruit, so it is the one shown.
    const int count = int(FQLXMeasurementSeries.size());
    UpDownMeasurementSelection.Max = count;
    UpDownMeasurementSelection.Position = count;
    // Opening a stored series is disabled once fruits have been measured.
    BitBtnOpenSeries.Enabled = false;
    ShowSelectedMeasurement();
    AddMeasurementToSummary();
    // UpdateSeriesStatistics adds only the newest fruit when exactly one was added.
    UpdateSeriesStatistics();
    if (FQLXStudioSettings->LogExperiments())
        FLogging.LogExperiment(FQLXMeasurementSeries, *FCurrentQLXMeasurementConfiguration, *FQLXStudioSettings,
                               FCurrentLumoraParameters, FCurrentLoggingDirectory);
    // The failure is rethrown last, so the fruit is already kept, shown and logged, and the
    // caller's guards still run.
    if (evaluationFailure)
        std::rethrow_exception(evaluationFailure);
}

void TQLXStudioMainForm::BitBtnOneMeasurementClick()
{
    if (!FCurrentQLXMeasurementConfiguration || RefusedForStoredSeries())
        return;
    // Lumora's start check runs only before the first fruit of a series.
    if (FQLXMeasurementSeries.empty()
        && !FExchange.CheckSeriesStart(FLumoraMessagingWindowHandle, IsLumoraAlive(), *FCurrentQLXMeasurementConfiguration,
                                       *FQLXStudioSettings, FCurrentLumoraParameters))
        return;
    // The watcher is suspended and the lock is taken here; the guard below undoes both, and also
    // on exceptions.
    FQLXWatcherThread->SuspendWork();
    BeginMeasurementLock();
    Cursor = TCursor::HourGlass;
    const auto unlock = qScopeGuard([this] {
        Cursor = TCursor::Default;
        EndMeasurementLock();
        FQLXWatcherThread->ResumeWork();
    });
    // The result is not needed: a failed measurement leaves the series as it was.
    RunMeasurement();
}

void TQLXStudioMainForm::SetAllMeasurementsNotRunning()
{
    FAllMeasurementsState = msNotRunning;
    BitBtnAllMeasurements.Caption = QStringLiteral("ALL");
    BitBtnAllMeasurements.Hint = QStringLiteral("Do measurements of all fruits");
}

void TQLXStudioMainForm::SetAllMeasurementsRunning()
{
    FAllMeasurementsState = msRunning;
    BitBtnAllMeasurements.Caption = QStringLiteral("Pause");
    BitBtnAllMeasurements.Hint = QStringLiteral("Pause measurements of all fruits");
    BitBtnAllMeasurements.Enabled = true;
}

void TQLXStudioMainForm::SetAllMeasurementsPaused()
{
    FAllMeasurementsState = msPaused;
    BitBtnAllMeasurements.Caption = QStringLiteral("Continue");
    BitBtnAllMeasurements.Hint = QStringLiteral("Continue measurements of all fruits");
    // While paused the button is disabled; SetAllMeasurementsRunning enables it again.
    BitBtnAllMeasurements.Enabled = false;
}

void TQLXStudioMainForm::BitBtnAllMeasurementsClick()
{
    // A click while running only marks the series as paused; the loop reads that state after its
    // current fruit.
    if (FAllMeasurementsState == msRunning) {
        SetAllMeasurementsPaused(); // the loop ends after its current measurement
        return;
    }
    if (!FCurrentQLXMeasurementConfiguration || RefusedForStoredSeries())
        return;
    // For example, 10 fruits requested with 4 measured gives 6.
    int remaining = int(FQLXStudioSettings->FruitsToMeasure()) - int(FQLXMeasurementSeries.size());
    if (remaining < 1) {
        ShowMessage(QStringLiteral("The number of already measured fruits is at least as high as the number of "
                                   "requested fruits!"),
                    MessageIcon::Information, MessageButtons::OK);
        return;
    }
    if (FQLXMeasurementSeries.empty()
        && !FExchange.CheckSeriesStart(FLumoraMessagingWindowHandle, IsLumoraAlive(), *FCurrentQLXMeasurementConfiguration,
                                       *FQLXStudioSettings, FCurrentLumoraParameters))
        return;
    // Lumora's presence is sampled once here, and the loop checks it again before each fruit.
    const bool useLumora = IsLumoraAlive();
    if (!useLumora
        && ShowMessage(QStringLiteral("Lumora is currently not running! Do you want to go on without Lumora?"),
                       MessageIcon::Question, MessageButtons::YesNo)
            == MessageAnswer::No)
        return;

    FQLXWatcherThread->SuspendWork();
    BeginMeasurementLock();
    SetAllMeasurementsRunning();
    Cursor = TCursor::HourGlass;
    // The guard resets the button only when remaining reached 0; otherwise the paused state set by
    // the loop stays.
    const auto unlock = qScopeGuard([&] {
        Cursor = TCursor::Default;
        if (remaining == 0)
            SetAllMeasurementsNotRunning();
        EndMeasurementLock();
        FQLXWatcherThread->ResumeWork();
    });
    try {
        RunAllMeasurementsLoop(remaining, useLumora);
    } catch (...) {
        // Whatever failed, the series stays usable: what was measured is
        // kept and "Continue" measures the rest.
        remaining = std::max(0, int(FQLXStudioSettings->FruitsToMeasure()) - int(FQLXMeasurementSeries.size()));
        if (remaining > 0)
            SetAllMeasurementsPaused();
        throw;
    }
}

// ARemaining is decreased through the reference, so the caller's guard sees how many fruits are
// left.
void TQLXStudioMainForm::RunAllMeasurementsLoop(int& ARemaining, bool AUseLumora)
{
    do {
        // When Lumora disappears mid-series, the user decides whether to go on without it; a No
        // pauses.
        if (AUseLumora && !IsLumoraAlive()
            && ShowMessage(QStringLiteral("Lumora is not running anymore or measurement dialog was closed! Do you "
                                          "want to go on without Lumora?"),
                           MessageIcon::Question, MessageButtons::YesNo)
                == MessageAnswer::No) {
            SetAllMeasurementsPaused();
            return;
        }
        // An aborted measurement pauses the series, so Continue can pick it up.
        if (!RunMeasurement()) {
            SetAllMeasurementsPaused();
            return;
        }
        // The fruit is counted before it is sent, so a failed transfer does not cause it to be
        // measured again.
        --ARemaining;
        // The fruit is sent only while Lumora is alive right now.
        if (AUseLumora && IsLumoraAlive() && !TransmitSelectedMeasurement()) {
            ShowMessage(QStringLiteral("Transmitting data to Lumora failed!\r\n\r\nPlease ensure measurement dialog "
                                       "is opened in Lumora and send measurement result manually again BEFORE "
                                       "continuing."),
                        MessageIcon::Error, MessageButtons::OK);
            SetAllMeasurementsPaused();
            return;
        }
    } while (ARemaining > 0 && FAllMeasurementsState != msPaused);
}

bool TQLXStudioMainForm::TransmitSelectedMeasurement()
{
    // The status bar confirms every transfer, so a click that went astray
    // or a fruit sent twice does not pass unnoticed.
    DrawNow(); // the fruit handed over is shown while Lumora takes it
    // The fruit number is read before sending, for the status text.
    const int fruit = UpDownMeasurementSelection.Position;
    // It always sends the selected fruit, which after a measurement is the newest one.
    const bool sent = FExchange.TransmitMeasurement(FLumoraMessagingWindowHandle, SelectedMeasurement(),
                                                    *FCurrentQLXMeasurementConfiguration);
    StatusBar.Note = (sent ? QStringLiteral("Fruit %1 sent to Lumora") : QStringLiteral("Fruit %1 not sent to Lumora"))
                         .arg(fruit);
    return sent;
}

void TQLXStudioMainForm::BitBtnTransmitToLumoraClick()
{
    // A stored series is not handed to Lumora again.
    if (FQLXMeasurementSeries.empty() || !FCurrentQLXMeasurementConfiguration || !FStoredSeriesSource.isEmpty())
        return;
    // Only a failed transfer shows a message; a successful one shows in the status bar.
    if (!TransmitSelectedMeasurement())
        ShowMessage(QStringLiteral("Transmitting data to Lumora failed!\r\n\r\nPlease ensure measurement dialog is "
                                   "opened in Lumora."),
                    MessageIcon::Error, MessageButtons::OK);
}

void TQLXStudioMainForm::BitBtnExportSummaryDataClick()
{
    // Beside the series' logs; without them in the data directory.
    FLogging.ExportSummaryData(FQLXMeasurementSeries,
                               DialogStartFolder(FCurrentLoggingDirectory, FQLXStudioSettings->DataDirectory()));
}

void TQLXStudioMainForm::BitBtnClearMeasurementsClick()
{
    // Only an explicit No keeps the measurements.
    if (ShowMessage(QStringLiteral("Are you sure that you want to clear your measurements?"), MessageIcon::Question,
                    MessageButtons::YesNo)
        == MessageAnswer::No)
        return;
    ClearSeries();
}

// Returns the window to its state without a series: charts, panels, buttons, logging folder,
// Lumora parameters and any stored-series source.
void TQLXStudioMainForm::ClearSeries()
{
    FQLXMeasurementSeries.clear();
    if (FHistory)
        FHistory->EndSeries(); // what was measured stays in the history
    ShowEvaluationDetails();
    for (int index = 1; index <= IMeasurementChart::SeriesCount; ++index) {
        FChartMeasurement.Series(index).Clear();
        FChartMeasurement.SetSeriesLegend(index, false, QString());
    }
    ClearSummaryChart();
    CategoryPnlMeasurement.Caption = QStringLiteral("MEASUREMENT");
    CategoryPnlSummary.Enabled = false;
    // The summary is disabled first, so SetPanelCollapsed closes it and it cannot be expanded
    // until the next fruit.
    SetPanelCollapsed(TCategoryPanel::Summary, true);
    ArrangeCategoryPanels();
    UpDownMeasurementSelection.Enabled = false;
    BitBtnClearMeasurements.Enabled = false;
    BitBtnTransmitToLumora.Enabled = false;
    // A paused ALL series ends here; the device buttons come back only while the instrument is
    // connected.
    if (FAllMeasurementsState == msPaused) {
        SetAllMeasurementsNotRunning();
        if (FQLX->Connected())
            RestoreDeviceButtons();
    }
    FCurrentLoggingDirectory.clear(); // the next series gets a log folder of its own
    FCurrentLumoraParameters.reset();
    // With an empty source, RefusedForStoredSeries lets measuring start again.
    FStoredSeriesSource.clear();
    FStoredSeriesFolder.clear();
    // A stored series can be opened again now that the series is empty.
    BitBtnOpenSeries.Enabled = true;
    UpdateSeriesStatistics();
}

} // namespace qlx::studio
