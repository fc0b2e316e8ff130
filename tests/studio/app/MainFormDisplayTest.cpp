// The display of the series: the curve and its regression lines, the
// evaluation text, the summary chart and its clicks, the panel heights.
#include "studio/app/EvaluationCopy.h"
#include "studio/app/EvaluationDetails.h"
#include "tests/studio/app/MainFormFixture.h"

namespace qlx::studio::test {
namespace {

using Line = TEvaluationDetailsLine;

// An evaluation with two parameters and two values, for the text pane and
// for the copy of its settings into each measurement.
class TwoValueEvaluation final : public TQLXMeasurementEvaluationClass<TwoValueEvaluation> {
public:
    // The expected text below shows how these appear: the parameter "Start" as "1.0 mm", the value
    // "B" under the heading "Second".
    TwoValueEvaluation()
    {
        FParameters = {{"Start", "1.0", "mm", "from"}, {"Width", "2", "mm", "span"}};
        FValues = {{"A", "First", {}, "kg"}, {"B", "Second", {}, "mm"}};
    }
    static QString ClassName() { return "TwoValueEvaluation"; }
    static QString GetClassCaptionStatic() { return "Two values"; }
    void DoEvaluation(const TDataPointsRef&) override
    {
        // The second argument of Of is the number of decimals: 7.0 with 2 gives "7.00", and "4.5"
        // with 1 gives "4.5".
        FValues[0].Value = TResultNumber::Of(FParameters[0].ParamValue.toDouble(), 1); // runs with the configured start
        FValues[1].Value = TResultNumber::Of(7.0, 2);
    }
};

TEST(EvaluationDetailsTest, ListsEachEvaluationWithCaptionParametersAndResults)
{
    TQLXMeasurementEvaluationConfiguration configuration;
    configuration.SetDisplacementResolution(dr001);
    // A comment made only of blanks adds no "Comment" lines; the expected list ends with the
    // resolution.
    configuration.SetComment("  ");
    auto twoValues = std::make_shared<TwoValueEvaluation>();
    twoValues->SetCaption("Mine");
    // DoEvaluation ignores its points, so it can fill the results without any curve; the slope
    // evaluation is left unrun.
    twoValues->DoEvaluation(nullptr);
    // A caption of only blanks falls back to the class caption "Slope to max." and adds no
    // "Caption" block.
    auto slope = Evaluation('S', " \t");
    const std::vector<IQLXMeasurementEvaluationPtr> evaluations{twoValues, slope};
    const QString separator(72, u'_');

    // Each evaluation starts with a separator and its class caption; "Caption" and "[Parameters]"
    // blocks appear only when they have content; "[Results]" is used for two values and "[Result]"
    // for one; two spacers close each block. The unrun slope shows only its unit, " kg/mm".
    const std::vector<Line> withResults{
        {Line::Heading, "Evaluations"},
        {Line::Separator, separator}, {Line::Value, "Two values"},
        {Line::Spacer, ""}, {Line::Heading, "Caption"}, {Line::Value, "Mine"},
        {Line::Spacer, ""}, {Line::Heading, "[Parameters]"},
        {Line::Spacer, ""}, {Line::Heading, "Start"}, {Line::Value, "1.0 mm"},
        {Line::Spacer, ""}, {Line::Heading, "Width"}, {Line::Value, "2 mm"},
        {Line::Spacer, ""}, {Line::Heading, "[Results]"},
        {Line::Spacer, ""}, {Line::Heading, "First"}, {Line::Value, "1.0 kg"},
        {Line::Spacer, ""}, {Line::Heading, "Second"}, {Line::Value, "7.00 mm"},
        {Line::Spacer, ""}, {Line::Spacer, ""},
        {Line::Separator, separator}, {Line::Value, "Slope to max."},
        {Line::Spacer, ""}, {Line::Heading, "[Result]"},
        {Line::Spacer, ""}, {Line::Heading, "Slope to max."}, {Line::Value, " kg/mm"},
        {Line::Spacer, ""}, {Line::Spacer, ""},
        {Line::Separator, separator}, {Line::Heading, "Resolution"}, {Line::Value, "0.01 mm"},
    };
    EXPECT_EQ(EvaluationDetailsLines(evaluations, true, configuration), withResults);

    configuration.SetComment("juicy");
    // With false no result block is listed, and a comment that is not blank makes up the last two
    // lines.
    const std::vector<Line> beforeMeasuring = EvaluationDetailsLines(evaluations, false, configuration);
    EXPECT_EQ(std::count(beforeMeasuring.begin(), beforeMeasuring.end(), Line{Line::Heading, "[Result]"})
                  + std::count(beforeMeasuring.begin(), beforeMeasuring.end(), Line{Line::Heading, "[Results]"}),
              0);
    EXPECT_EQ(beforeMeasuring[beforeMeasuring.size() - 2], (Line{Line::Heading, "Comment"}));
    EXPECT_EQ(beforeMeasuring.back(), (Line{Line::Value, "juicy"}));

    EXPECT_EQ(DisplacementResolutionText(dr05), "0.5 mm");
    EXPECT_EQ(DisplacementResolutionText(dr01), "0.1 mm");
}

TEST(EvaluationCopyTest, EachMeasurementRunsWithTheConfiguredCaptionAndParameters)
{
    TwoValueEvaluation configured;
    configured.SetCaption("Early part");
    configured.SetParameter("Start", "4.5");
    const IQLXMeasurementEvaluationPtr copy = CloneWithCaptionAndParameters(configured);
    EXPECT_EQ(copy->GetCaption(), "Early part");
    EXPECT_EQ(copy->GetParameters()[0].ParamValue, "4.5");
    EXPECT_EQ(copy->GetParameters()[1].ParamValue, "2");
    EXPECT_FALSE(copy->GetValues()[0].Value.HasRun()) << "results start empty";
    copy->DoEvaluation(nullptr);
    EXPECT_EQ(copy->GetValues()[0].Value.Text(), "4.5");
}

class DisplayTest : public MainFormTest {
protected:
    // Each letter of kinds gives one evaluation; the captions are set by position, and any
    // evaluation past their end keeps its default.
    void startWith(const QString& kinds, const QStringList& captions = {})
    {
        auto configuration = EvaluationConfiguration("Apple", kinds);
        for (qsizetype i = 0; i < captions.size(); ++i)
            configuration->Evaluations()[std::size_t(i)]->SetCaption(captions[i]);
        writeConfiguration(std::move(configuration));
        start();
    }
    // Titles of the shown legend entries only, in series order 1 to 4.
    std::vector<QString> shownLegend() const
    {
        std::vector<QString> titles;
        for (const auto& [shown, title] : measurementChart.legend)
            if (shown)
                titles.push_back(title);
        return titles;
    }
};

TEST_F(DisplayTest, FourSlopeEvaluationsDrawThreeLinesWithTheirCaptions)
{
    // S, T, S, T are four slope evaluations but only three regression series exist; the second "S"
    // has a blank caption and so shows "Slope to max.".
    startWith("MSTST", {"", "From a file", "", "  "});
    measureOne(RisingCurve(30));
    EXPECT_EQ(measurementChart.at(1).points.size(), 30u);
    EXPECT_EQ(shownLegend(), (std::vector<QString>{"From a file", "Total slope", "Slope to max."}));
    // RisingCurve(30) peaks at index 20, so the line to the maximum covers points 0 to 20, which
    // is 21 points.
    EXPECT_EQ(measurementChart.at(2).points.size(), 21u) << "to the maximum at index 20";
    EXPECT_EQ(measurementChart.at(3).points.size(), 30u);
    const auto& lines = form->RichEdtMeasurementParameters.Lines;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), Line{Line::Value, "From a file"}), 1);
    // The fourth slope is not drawn, yet it is still listed in the text, which gives "Total slope"
    // twice.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), Line{Line::Value, "Total slope"}), 2)
        << "the fourth slope is listed in the text";
}

TEST_F(DisplayTest, WithoutRegressionLinesOnlyTheCurveIsDrawn)
{
    startWith("MST");
    // Switching the setting off after start and before measuring is enough to keep series 2 to 4
    // empty.
    form->Settings().SetShowLinearRegression(false);
    measureOne(RisingCurve(30));
    EXPECT_EQ(measurementChart.at(1).points.size(), 30u);
    EXPECT_TRUE(shownLegend().empty());
    EXPECT_TRUE(measurementChart.at(2).points.empty() && measurementChart.at(3).points.empty());
}

TEST_F(DisplayTest, TheTextPaneShowsResultsOnlyOnceMeasured)
{
    startWith("MS");
    const auto count = [&](const QString& heading) {
        const auto& lines = form->RichEdtMeasurementParameters.Lines;
        return std::count(lines.begin(), lines.end(), Line{Line::Heading, heading});
    };
    EXPECT_EQ(count("[Result]") + count("[Results]"), 0);
    measureOne(RisingCurve(30));
    EXPECT_EQ(count("[Results]"), 1) << "max. force has two values";
    EXPECT_EQ(count("[Result]"), 1) << "the slope has one";
}

TEST_F(DisplayTest, SummaryClicksAndLegendClicksSelectAMeasurement)
{
    startWith("S");
    // Three measurements of 30, 40 and 50 points; the selector follows the newest one.
    for (int n : {30, 40, 50})
        measureOne(RisingCurve(n));
    EXPECT_EQ(form->UpDownMeasurementSelection.Position, 3);

    form->ChartSummaryClickLegend(std::nullopt); // no entry hit
    form->ChartSummaryClickSeries(1);
    EXPECT_EQ(form->UpDownMeasurementSelection.Position, 1);
    EXPECT_EQ(measurementChart.at(1).points.size(), 30u);
    EXPECT_EQ(form->CategoryPnlMeasurement.Caption, "MEASUREMENT | Fruit 1 of 3 | Fruits to measure: 5");

    form->ChartSummaryClickLegend(3);
    EXPECT_EQ(form->UpDownMeasurementSelection.Position, 3);
    EXPECT_EQ(measurementChart.at(1).points.size(), 50u);
    // The curve series counts its clears; selecting the measurement already shown, or clicking
    // index 9 where no measurement exists, clears nothing.
    const int draws = measurementChart.at(1).clears;
    form->ChartSummaryClickLegend(3);
    form->ChartSummaryClickSeries(3);
    form->ChartSummaryClickSeries(9);
    EXPECT_EQ(measurementChart.at(1).clears, draws) << "the selected one is not drawn again";

    form->UpDownMeasurementSelectionClick(2);
    EXPECT_EQ(measurementChart.at(1).points.size(), 40u);
    // A position below 1 ends up as 1.
    form->UpDownMeasurementSelectionClick(0);
    EXPECT_EQ(form->UpDownMeasurementSelection.Position, 1);
}

TEST_F(DisplayTest, AMeasurementWithoutPointsDrawsNothingAndKeepsSeriesAndSelectorInStep)
{
    startWith("MS");
    measureOne(RisingCurve(30));
    // An empty curve still counts as a measurement, so the series, the selector and the summary
    // lines all stay at the same count of 2.
    measureOne(TDataPoints{});
    ASSERT_EQ(form->MeasurementSeries().size(), 2u);
    EXPECT_EQ(form->UpDownMeasurementSelection.Max, 2);
    EXPECT_EQ(form->UpDownMeasurementSelection.Position, 2);
    ASSERT_EQ(summaryChart.lines.size(), 2u);
    EXPECT_TRUE(summaryChart.lines[1].series->points.empty());
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(measurementChart.at(i).points.empty());
    const auto& lines = form->RichEdtMeasurementParameters.Lines;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), Line{Line::Heading, "[Results]"}), 0)
        << "no results of another fruit under this one's caption";

    form->UpDownMeasurementSelectionClick(1);
    EXPECT_EQ(measurementChart.at(1).points.size(), 30u);
    form->ChartMeasurementDblClick();
    form->UpDownMeasurementSelectionClick(2);
    form->ChartMeasurementDblClick();
    ASSERT_EQ(dialogs.protocols.size(), 2u);
    // The protocol of a measurement with data starts with the column header; one without data is a
    // single line.
    EXPECT_EQ(dialogs.protocols[0][0], "Deflection [mm]; Force [kg]");
    EXPECT_EQ(dialogs.protocols[1], QStringList{"Measurement contains no data"});
}

TEST_F(DisplayTest, DoubleClickWithoutMeasurementsOpensNothing)
{
    startWith("M");
    form->ChartMeasurementDblClick();
    EXPECT_TRUE(dialogs.protocols.empty());
}

// The table fits this arithmetic: room = group − 98 − 136. With the summary open, the measurement
// panel gets half the room but at least 371, and the summary gets what is left minus 2, never
// below 0 (700: 466 → 371 and 93). Otherwise the measurement panel gets room − 30, never below 0,
// and the summary is left alone.
TEST_F(DisplayTest, PanelHeightsShareTheGroup)
{
    startWith("M");
    form->CategoryPnlDeviceControl.Height = 98;
    form->CategoryPnlConfiguration.Height = 136;
    const struct {
        int group;
        bool summaryEnabled;
        bool summaryCollapsed;
        int measurement;
        int summary;
    } cases[] = {
        {700, true, false, 371, 93}, // 466 / 2 = 233, raised to the minimum
        {1200, true, false, 483, 481},
        {700, false, true, 436, -1}, // the disabled summary's caption bar keeps its room
        {700, true, true, 436, -1},
        {300, true, false, 371, 0}, // too small: no negative height
        {200, true, true, 0, -1},
    };
    for (const auto& c : cases) {
        form->CategoryPnlSummary.Enabled = c.summaryEnabled;
        form->CategoryPnlSummary.Collapsed = c.summaryCollapsed;
        // Reset to −1 before each case, so a case that leaves the summary alone shows −1.
        form->CategoryPnlSummary.Height = -1;
        form->FormResize(c.group);
        EXPECT_EQ(form->CategoryPnlMeasurement.Height, c.measurement) << c.group;
        EXPECT_EQ(form->CategoryPnlSummary.Height, c.summary) << c.group;
    }
}

TEST_F(DisplayTest, LockedPanelsCannotBeOpenedDuringASeries)
{
    startWith("M");
    // Collapsing the measurement panel is ignored, and no message is shown for it.
    form->CategoryPanelCollapse(TCategoryPanel::Measurement);
    EXPECT_FALSE(form->CategoryPnlMeasurement.Collapsed) << "the measurement panel stays open";
    form->CategoryPanelCollapse(TCategoryPanel::DeviceControl);
    form->CategoryPanelExpand(TCategoryPanel::DeviceControl);
    EXPECT_FALSE(form->CategoryPnlDeviceControl.Collapsed) << "no series yet";
    EXPECT_EQ(messages.count(), 0);

    // After the first measurement both locked panels are collapsed, and each attempt to expand one
    // is refused with its own message.
    measureOne(RisingCurve(30));
    form->CategoryPanelExpand(TCategoryPanel::DeviceControl);
    form->CategoryPanelExpand(TCategoryPanel::Configuration);
    EXPECT_TRUE(form->CategoryPnlDeviceControl.Collapsed && form->CategoryPnlConfiguration.Collapsed);
    EXPECT_EQ(texts(), (QStringList{"Changing device settings is not allowed during an active measurement series. "
                                    "Please clear active measurement series first.",
                                    "Changing measurement configurations is not allowed during an active measurement "
                                    "series. Please clear active measurement series first."}));
    // The summary panel is never locked, so it collapses and expands without adding to the two
    // messages.
    form->CategoryPanelCollapse(TCategoryPanel::Summary);
    EXPECT_TRUE(form->CategoryPnlSummary.Collapsed);
    form->CategoryPanelExpand(TCategoryPanel::Summary);
    EXPECT_FALSE(form->CategoryPnlSummary.Collapsed);
    EXPECT_EQ(messages.count(), 2);
}

} // namespace
} // namespace qlx::studio::test
