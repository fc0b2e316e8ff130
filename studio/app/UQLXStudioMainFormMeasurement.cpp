// The measurement workflow of the main window: one fruit ("ONE"), a series
// ("ALL" with pause and continue), and clearing the series.
#include "studio/app/UQLXStudioMainForm.h"

#include "common/MessageSeam.h"
#include "studio/app/EvaluationCopy.h"
#include "studio/app/MainFormCharts.h"
#include "studio/app/MainFormDialogs.h"
#include "studio/app/MainFormExchange.h"
#include "studio/app/MainFormLogging.h"
#include "studio/app/MainFormThreads.h"
#include "studio/app/UQLXStudioSettings.h"
#include "studio/binding/IQLX.h"
#include "studio/model/UQLXMeasurement.h"
#include "studio/model/UQLXMeasurementConfigurations.h"

#include <QScopeGuard>

namespace qlx::studio {

bool TQLXStudioMainForm::RunMeasurement()
{
    TDataPoints dataPoints;
    if (!FDialogs.ExecuteMeasurement(dataPoints,
                                     FCurrentQLXMeasurementConfiguration->MeasurementEvaluation().DisplacementResolution()))
        return false;
    AppendMeasurement(std::move(dataPoints));
    return true;
}

void TQLXStudioMainForm::AppendMeasurement(TDataPoints ADataPoints)
{
    auto measurement = std::make_unique<TQLXMeasurement>(std::make_shared<const TDataPoints>(std::move(ADataPoints)));
    // An evaluation that fails keeps its place; the measurement is kept,
    // shown and logged all the same, and the failure is reported after that.
    std::exception_ptr evaluationFailure;
    for (const IQLXMeasurementEvaluationPtr& evaluation :
         FCurrentQLXMeasurementConfiguration->MeasurementEvaluation().Evaluations()) {
        try {
            measurement->AddEvaluation(CloneWithCaptionAndParameters(*evaluation));
        } catch (...) {
            if (!evaluationFailure)
                evaluationFailure = std::current_exception();
        }
    }
    FQLXMeasurementSeries.push_back(std::move(measurement));
    const int count = int(FQLXMeasurementSeries.size());
    UpDownMeasurementSelection.Max = count;
    UpDownMeasurementSelection.Position = count;
    ShowSelectedMeasurement();
    AddMeasurementToSummary();
    if (FQLXStudioSettings->LogExperiments())
        FLogging.LogExperiment(FQLXMeasurementSeries, *FCurrentQLXMeasurementConfiguration, *FQLXStudioSettings,
                               FCurrentLumoraParameters, FCurrentLoggingDirectory);
    emit Changed();
    if (evaluationFailure)
        std::rethrow_exception(evaluationFailure);
}

void TQLXStudioMainForm::BitBtnOneMeasurementClick()
{
    if (!FCurrentQLXMeasurementConfiguration)
        return;
    if (FQLXMeasurementSeries.empty()
        && !FExchange.CheckSeriesStart(FLumoraMessagingWindowHandle, IsLumoraAlive(), *FCurrentQLXMeasurementConfiguration,
                                       *FQLXStudioSettings, FCurrentLumoraParameters))
        return;
    FQLXWatcherThread->SuspendWork();
    BeginMeasurementLock();
    Cursor = TCursor::HourGlass;
    emit Changed();
    const auto unlock = qScopeGuard([this] {
        Cursor = TCursor::Default;
        EndMeasurementLock();
        FQLXWatcherThread->ResumeWork();
        emit Changed();
    });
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
    BitBtnAllMeasurements.Enabled = false;
}

void TQLXStudioMainForm::BitBtnAllMeasurementsClick()
{
    if (FAllMeasurementsState == msRunning) {
        SetAllMeasurementsPaused(); // the loop ends after its current measurement
        emit Changed();
        return;
    }
    if (!FCurrentQLXMeasurementConfiguration)
        return;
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
    emit Changed();
    const auto unlock = qScopeGuard([&] {
        Cursor = TCursor::Default;
        if (remaining == 0)
            SetAllMeasurementsNotRunning();
        EndMeasurementLock();
        FQLXWatcherThread->ResumeWork();
        emit Changed();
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

void TQLXStudioMainForm::RunAllMeasurementsLoop(int& ARemaining, bool AUseLumora)
{
    do {
        if (AUseLumora && !IsLumoraAlive()
            && ShowMessage(QStringLiteral("Lumora is not running anymore or measurement dialog was closed! Do you "
                                          "want to go on without Lumora?"),
                           MessageIcon::Question, MessageButtons::YesNo)
                == MessageAnswer::No) {
            SetAllMeasurementsPaused();
            return;
        }
        if (!RunMeasurement()) {
            SetAllMeasurementsPaused();
            return;
        }
        --ARemaining;
        if (AUseLumora && IsLumoraAlive()
            && !FExchange.TransmitMeasurement(FLumoraMessagingWindowHandle, SelectedMeasurement(),
                                              *FCurrentQLXMeasurementConfiguration)) {
            ShowMessage(QStringLiteral("Transmitting data to Lumora failed!\r\n\r\nPlease ensure measurement dialog "
                                       "is opened in Lumora and send measurement result manually again BEFORE "
                                       "continuing."),
                        MessageIcon::Error, MessageButtons::OK);
            SetAllMeasurementsPaused();
            return;
        }
    } while (ARemaining > 0 && FAllMeasurementsState != msPaused);
}

void TQLXStudioMainForm::BitBtnTransmitToLumoraClick()
{
    if (FQLXMeasurementSeries.empty() || !FCurrentQLXMeasurementConfiguration)
        return;
    if (!FExchange.TransmitMeasurement(FLumoraMessagingWindowHandle, SelectedMeasurement(),
                                       *FCurrentQLXMeasurementConfiguration))
        ShowMessage(QStringLiteral("Transmitting data to Lumora failed!\r\n\r\nPlease ensure measurement dialog is "
                                   "opened in Lumora."),
                    MessageIcon::Error, MessageButtons::OK);
}

void TQLXStudioMainForm::BitBtnExportSummaryDataClick()
{
    FLogging.ExportSummaryData(FQLXMeasurementSeries, FCurrentLoggingDirectory);
}

void TQLXStudioMainForm::BitBtnClearMeasurementsClick()
{
    if (ShowMessage(QStringLiteral("Are you sure that you want to clear your measurements?"), MessageIcon::Question,
                    MessageButtons::YesNo)
        == MessageAnswer::No)
        return;
    FQLXMeasurementSeries.clear();
    ShowEvaluationDetails();
    for (int index = 1; index <= IMeasurementChart::SeriesCount; ++index) {
        FChartMeasurement.Series(index).Clear();
        FChartMeasurement.SetSeriesLegend(index, false, QString());
    }
    ClearSummaryChart();
    CategoryPnlMeasurement.Caption = QStringLiteral("MEASUREMENT");
    CategoryPnlSummary.Enabled = false;
    SetPanelCollapsed(TCategoryPanel::Summary, true);
    ArrangeCategoryPanels();
    UpDownMeasurementSelection.Enabled = false;
    BitBtnClearMeasurements.Enabled = false;
    BitBtnTransmitToLumora.Enabled = false;
    if (FAllMeasurementsState == msPaused) {
        BitBtnAllMeasurements.Caption = QStringLiteral("ALL");
        BitBtnAllMeasurements.Hint = QStringLiteral("Do measurements of all fruits");
        FAllMeasurementsState = msNotRunning;
        if (FQLX->Connected())
            RestoreDeviceButtons();
    }
    FCurrentLoggingDirectory.clear(); // the next series gets a log folder of its own
    FCurrentLumoraParameters.reset();
    emit Changed();
}

} // namespace qlx::studio
