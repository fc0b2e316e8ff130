// The display of the series: the selected curve with its regression lines,
// the evaluation text, the summary chart, selecting a measurement, and the
// heights of the category panels.
#include "studio/app/UQLXStudioMainForm.h"

#include "common/MessageSeam.h"
#include "studio/app/EvaluationDetails.h"
#include "studio/app/MainFormCharts.h"
#include "studio/app/MainFormDialogs.h"
#include "studio/app/UQLXStudioSettings.h"
#include "studio/model/UQLXMeasurement.h"
#include "studio/model/UQLXMeasurementConfigurations.h"

namespace qlx::studio {
namespace {

// This is the smallest height of the measurement panel while the summary is open; the summary
// panel gets whatever remains, down to 0.
constexpr int MinimumMeasurementPanelHeight = 371;

} // namespace

// The position is clamped to 1..size. For example, 0 gives fruit 1, and 7 with 5 fruits gives
// fruit 5. Callers check for an empty series first.
TQLXMeasurement& TQLXStudioMainForm::SelectedMeasurement() const
{
    const int position = std::clamp(UpDownMeasurementSelection.Position, 1, int(FQLXMeasurementSeries.size()));
    // The selector counts from 1, while the vector is indexed from 0.
    return *FQLXMeasurementSeries[std::size_t(position - 1)];
}

void TQLXStudioMainForm::ShowSelectedMeasurement()
{
    if (FQLXMeasurementSeries.empty())
        return;
    CategoryPnlMeasurement.Caption = QStringLiteral("MEASUREMENT | Fruit %1 of %2 | Fruits to measure: %3")
                                         .arg(UpDownMeasurementSelection.Position)
                                         .arg(UpDownMeasurementSelection.Max)
                                         .arg(FQLXStudioSettings->FruitsToMeasure());
    const TQLXMeasurement& measurement = SelectedMeasurement();
    // A fruit without points clears every chart series and still refreshes the text.
    if (measurement.DataPointsCount() == 0) {
        // Nothing to draw; the text pane must not keep another fruit's results.
        for (int index = 1; index <= IMeasurementChart::SeriesCount; ++index)
            FChartMeasurement.Series(index).Clear();
        ShowEvaluationDetails();
        return;
    }
    // Series 1 holds the curve; series 2 up to SeriesCount hold the regression lines.
    measurement.Draw(FChartMeasurement.Series(1));
    int next = 2;
    // Only slope evaluations get a line, in their order, so at most SeriesCount - 1 are drawn. The
    // loop stops at once when regression lines are switched off.
    for (const IQLXMeasurementEvaluationPtr& evaluation : measurement.Evaluations()) {
        if (!FQLXStudioSettings->ShowLinearRegression() || next > IMeasurementChart::SeriesCount)
            break;
        const auto slope = std::dynamic_pointer_cast<IQLXMeasurementSlopeEvaluation>(evaluation);
        if (!slope)
            continue;
        const QString caption = evaluation->GetCaption();
        // A blank caption falls back to the class caption in the legend.
        FChartMeasurement.SetSeriesLegend(next, true,
                                          caption.trimmed().isEmpty() ? evaluation->GetClassCaption() : caption);
        slope->DrawSlope(FChartMeasurement.Series(next));
        ++next;
    }
    ShowEvaluationDetails();
}

// Lists the evaluations of the selected fruit with their results while a series exists, and
// otherwise the evaluations of the configuration without results.
void TQLXStudioMainForm::ShowEvaluationDetails()
{
    // The revision is raised first, so every call, including the clearing one, counts as a change.
    ++RichEdtMeasurementParameters.Revision;
    if (!FCurrentQLXMeasurementConfiguration) {
        RichEdtMeasurementParameters.Lines.clear();
        return;
    }
    const bool withResults = !FQLXMeasurementSeries.empty();
    const auto& evaluations = withResults ? SelectedMeasurement().Evaluations()
                                          : FCurrentQLXMeasurementConfiguration->MeasurementEvaluation().Evaluations();
    RichEdtMeasurementParameters.Lines =
        EvaluationDetailsLines(evaluations, withResults, FCurrentQLXMeasurementConfiguration->MeasurementEvaluation());
}

// The first fruit enables and opens the summary panel. After that, a line is added only when the
// chart has fewer lines than the series has fruits.
void TQLXStudioMainForm::AddMeasurementToSummary()
{
    if (!CategoryPnlSummary.Enabled) {
        CategoryPnlSummary.Enabled = true;
        SetPanelCollapsed(TCategoryPanel::Summary, false);
        ArrangeCategoryPanels();
    }
    const int count = int(FQLXMeasurementSeries.size());
    // For example, with 3 fruits and 3 lines it returns, so calling it twice for one fruit adds no
    // second line.
    if (FChartSummary.LineCount() >= count)
        return;
    // The tag is the 1-based fruit number that ChartSummaryClickSeries uses to select the fruit,
    // and the legend reads "#3".
    IXYChartSeries& line = FChartSummary.AddLine(count, QStringLiteral("#%1").arg(count));
    FQLXMeasurementSeries.back()->Draw(line);
}

void TQLXStudioMainForm::ClearSummaryChart()
{
    while (FChartSummary.LineCount() > 0)
        FChartSummary.RemoveLastLine();
}

void TQLXStudioMainForm::UpDownMeasurementSelectionClick(int APosition)
{
    if (FQLXMeasurementSeries.empty())
        return;
    UpDownMeasurementSelection.Position = std::clamp(APosition, 1, int(FQLXMeasurementSeries.size()));
    ShowSelectedMeasurement();
}

void TQLXStudioMainForm::ChartSummaryClickSeries(int ATag)
{
    // Unknown tags and the fruit already shown are ignored, so nothing is redrawn for them.
    if (ATag < 1 || ATag > int(FQLXMeasurementSeries.size()) || ATag == UpDownMeasurementSelection.Position)
        return;
    UpDownMeasurementSelection.Position = ATag;
    ShowSelectedMeasurement();
}

void TQLXStudioMainForm::ChartSummaryClickLegend(std::optional<int> ATag)
{
    // A legend click without a tag does nothing.
    if (ATag)
        ChartSummaryClickSeries(*ATag);
}

void TQLXStudioMainForm::ChartMeasurementDblClick()
{
    if (!FQLXMeasurementSeries.empty())
        FDialogs.ShowProtocol(SelectedMeasurement().GetProtocol());
}

// ---- Category panels

TCategoryPanelState& TQLXStudioMainForm::Panel(TCategoryPanel APanel)
{
    switch (APanel) {
    case TCategoryPanel::DeviceControl:
        return CategoryPnlDeviceControl;
    case TCategoryPanel::Configuration:
        return CategoryPnlConfiguration;
    case TCategoryPanel::Measurement:
        return CategoryPnlMeasurement;
    case TCategoryPanel::Summary:
        // Summary, and any value not listed above, map to the summary panel.
        break;
    }
    return CategoryPnlSummary;
}

void TQLXStudioMainForm::SetPanelCollapsed(TCategoryPanel APanel, bool ACollapsed)
{
    // Acts only on a change, through the same handlers a click on the panel uses.
    if (Panel(APanel).Collapsed == ACollapsed)
        return;
    if (ACollapsed)
        CategoryPanelCollapse(APanel);
    else
        CategoryPanelExpand(APanel);
}

void TQLXStudioMainForm::CategoryPanelCollapse(TCategoryPanel APanel)
{
    // The measurement panel always stays open.
    Panel(APanel).Collapsed = APanel != TCategoryPanel::Measurement;
    ArrangeCategoryPanels();
}

void TQLXStudioMainForm::CategoryPanelExpand(TCategoryPanel APanel)
{
    TCategoryPanelState& panel = Panel(APanel);
    // A disabled panel never opens; the summary stays disabled until the first fruit.
    if (!panel.Enabled)
        return;
    panel.Collapsed = false;
    // While a series exists, the device and configuration panels close again with a notice.
    if (!FQLXMeasurementSeries.empty() && APanel == TCategoryPanel::DeviceControl) {
        panel.Collapsed = true;
        ShowMessage(QStringLiteral("Changing device settings is not allowed during an active measurement series. "
                                   "Please clear active measurement series first."),
                    MessageIcon::Information, MessageButtons::OK);
    } else if (!FQLXMeasurementSeries.empty() && APanel == TCategoryPanel::Configuration) {
        panel.Collapsed = true;
        ShowMessage(QStringLiteral("Changing measurement configurations is not allowed during an active measurement "
                                   "series. Please clear active measurement series first."),
                    MessageIcon::Information, MessageButtons::OK);
    }
    // The panels are arranged even after a refusal, so the heights match the collapsed states.
    ArrangeCategoryPanels();
}

void TQLXStudioMainForm::FormResize(int ACategoryPanelGroupHeight)
{
    // The height is stored for every later arrangement.
    CategoryPanelGroupHeight = ACategoryPanelGroupHeight;
    ArrangeCategoryPanels();
}

void TQLXStudioMainForm::ArrangeCategoryPanels()
{
    // A window smaller than the panels need gives no panel a negative height;
    // the group then scrolls. The disabled summary still shows its caption
    // bar, which is left room as when it is collapsed, so nothing is cut off.
    const int rest = CategoryPanelGroupHeight - CategoryPnlDeviceControl.ShownHeight()
        - CategoryPnlConfiguration.ShownHeight();
    // Example: a group of 1000 with device 100 and configuration 150 leaves 750. With the summary
    // closed, the measurement panel gets 750 minus CollapsedHeight minus 2.
    if (!CategoryPnlSummary.Enabled || CategoryPnlSummary.Collapsed) {
        CategoryPnlMeasurement.Height = std::max(rest - CategoryPnlSummary.CollapsedHeight - 2, 0);
    } else {
        // With the summary open: max(375, 371) = 375 for the measurement panel and 750 - 375 - 2 =
        // 373 for the summary.
        CategoryPnlMeasurement.Height = std::max(rest / 2, MinimumMeasurementPanelHeight);
        CategoryPnlSummary.Height = std::max(rest - CategoryPnlMeasurement.Height - 2, 0);
    }
}

} // namespace qlx::studio
