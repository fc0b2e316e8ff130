// The series beyond the single fruit: its statistics, its printable report,
// and a stored series read back from experiment logs and evaluated with the
// active configuration.
#include "studio/app/UQLXStudioMainForm.h"

#include "common/MessageSeam.h"
#include "studio/app/ExistingFolder.h"
#include "studio/app/MainFormCharts.h"
#include "studio/app/MainFormHistory.h"
#include "studio/app/MainFormSeriesFiles.h"
#include "studio/app/UQLXStudioSettings.h"
#include "studio/model/UQLXMeasurement.h"
#include "studio/model/UQLXMeasurementConfigurations.h"

#include <QScopeGuard>

namespace qlx::studio {

void TQLXStudioMainForm::UpdateSeriesStatistics()
{
    ++GridSeriesStatistics.Revision;
    if (FQLXMeasurementSeries.empty() || !FCurrentQLXMeasurementConfiguration) {
        FSeriesStatistics = {};
        GridSeriesStatistics.Rows.clear();
        return;
    }
    // One fruit more costs one fruit's values; any other change counts anew.
    if (FSeriesStatistics.Measurements() == 0 || FSeriesStatistics.Measurements() + 1 != FQLXMeasurementSeries.size()) {
        FSeriesStatistics = TSeriesStatisticsAccumulator(FCurrentQLXMeasurementConfiguration->MeasurementEvaluation());
        for (std::size_t k = 0; k + 1 < FQLXMeasurementSeries.size(); ++k)
            FSeriesStatistics.Add(*FQLXMeasurementSeries[k]);
    }
    FSeriesStatistics.Add(*FQLXMeasurementSeries.back());
    GridSeriesStatistics.Rows = FSeriesStatistics.Statistics();
}

void TQLXStudioMainForm::BitBtnReportSeriesClick()
{
    if (FQLXMeasurementSeries.empty() || !FCurrentQLXMeasurementConfiguration)
        return;
    // Beside the series' logs: those written or those read; without them in
    // the data directory.
    const QString startFolder =
        DialogStartFolder(FCurrentLoggingDirectory.isEmpty() ? FStoredSeriesFolder : FCurrentLoggingDirectory,
                          FQLXStudioSettings->DataDirectory());
    const auto done = qScopeGuard([this] { Cursor = TCursor::Default; });
    FSeriesFiles.ReportSeries(
        [this](const QDateTime& ACreatedAt) {
            // The report is written once the user has named the file.
            Cursor = TCursor::HourGlass;
            DrawNow();
            return SeriesReportContent(FQLXMeasurementSeries, *FCurrentQLXMeasurementConfiguration,
                                       {ACreatedAt, FCurrentLumoraParameters, FStoredSeriesSource});
        },
        startFolder);
}

void TQLXStudioMainForm::MenuItemOpenSeriesFolderClick()
{
    if (!FQLXMeasurementSeries.empty() || FAllMeasurementsState != msNotRunning || !FCurrentQLXMeasurementConfiguration)
        return;
    OpenStoredSeries(FSeriesFiles.OpenSeriesFolder(
        DialogStartFolder(FQLXStudioSettings->LoggingDirectory(), FQLXStudioSettings->DataDirectory())), true);
}

void TQLXStudioMainForm::MenuItemOpenSeriesFilesClick()
{
    if (!FQLXMeasurementSeries.empty() || FAllMeasurementsState != msNotRunning || !FCurrentQLXMeasurementConfiguration)
        return;
    OpenStoredSeries(FSeriesFiles.OpenSeriesFiles(
        DialogStartFolder(FQLXStudioSettings->LoggingDirectory(), FQLXStudioSettings->DataDirectory())), true);
}

void TQLXStudioMainForm::OpenStoredSeries(std::optional<TOpenedSeries> ASeries, bool AKeep)
{
    if (!ASeries || ASeries->Curves.empty())
        return;
    Cursor = TCursor::HourGlass;
    DrawNow();
    const auto done = qScopeGuard([this] { Cursor = TCursor::Default; });
    // Evaluated as if just measured, but neither logged nor handed to Lumora.
    std::exception_ptr evaluationFailure;
    FChartSummary.HoldDrawing(true);
    const auto release = qScopeGuard([this] { FChartSummary.HoldDrawing(false); });
    const bool taken = FSeriesFiles.TakeSeries(std::move(ASeries->Curves), [&](TDataPoints ACurve) {
        FQLXMeasurementSeries.push_back(EvaluatedMeasurement(std::move(ACurve), evaluationFailure));
        AddMeasurementToSummary();
        if (FQLXMeasurementSeries.size() == 1)
            DrawNow(); // the window lays out the summary panel while the rest is drawn
    });
    if (!taken) {
        ClearSeries(); // stopped by the user: nothing of it stays
        return;
    }
    FStoredSeriesSource = ASeries->Source;
    FStoredSeriesFolder = ASeries->Folder;
    const int count = int(FQLXMeasurementSeries.size());
    UpDownMeasurementSelection.Max = count;
    UpDownMeasurementSelection.Position = count;
    UpDownMeasurementSelection.Enabled = true;
    BitBtnClearMeasurements.Enabled = true;
    BitBtnTransmitToLumora.Enabled = false;
    BitBtnOpenSeries.Enabled = false;
    // As during a measured series, device and configuration stay closed.
    SetPanelCollapsed(TCategoryPanel::DeviceControl, true);
    SetPanelCollapsed(TCategoryPanel::Configuration, true);
    ShowSelectedMeasurement();
    UpdateSeriesStatistics();
    if (AKeep && FHistory)
        FHistory->KeepReanalysis(FQLXMeasurementSeries, *FCurrentQLXMeasurementConfiguration, FStoredSeriesSource,
                                 FNow());
    if (evaluationFailure)
        std::rethrow_exception(evaluationFailure);
}

bool TQLXStudioMainForm::RefusedForStoredSeries()
{
    if (FStoredSeriesSource.isEmpty())
        return false;
    ShowMessage(QStringLiteral("The series shown was read from experiment logs or the history. Please clear it "
                               "before measuring."),
                MessageIcon::Information, MessageButtons::OK);
    return true;
}

} // namespace qlx::studio
