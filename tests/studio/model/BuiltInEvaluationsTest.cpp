/*
 * Checks the three built-in curve evaluations, max force with deflection, slope to max and total
 * slope, on small force-over-deflection curves: the texts they show, the point range each
 * regression covers, and what DrawSlope leaves in a chart series. The table test is parameterised
 * over English and German, so expected texts written with '.' are passed through num() to get the
 * active locale's decimal separator. The other tests check value records and captions, that the
 * fit follows single-precision running sums exactly, that a second run replaces the first fit, and
 * that missing, empty or vertical curves give "-" and draw nothing.
 */
#include "studio/model/UQLXMaxForceMeasurementEvaluation.h"
#include "studio/model/UQLXMeasurementSlopeToMaxEvaluation.h"
#include "studio/model/UQLXMeasurementTotalSlopeEvaluation.h"
#include "tests/studio/model/ModelTestSupport.h"

#include <gtest/gtest.h>

namespace qlx::studio::test {
namespace {

// One row per curve, with every expected text written with '.'; slopeToMaxEnd is the expected last
// point index of the slope-to-max regression, whose first index the loop always expects to be 0.
struct CurveCase {
    const char* name;
    TDataPointsRef points;
    const char* maxForce;
    const char* deflectionToMax;
    const char* slopeToMax; // "-": no line
    int slopeToMaxEnd;
    const char* totalSlope;
};

// The locale named by the test parameter is set up as a fixture member, so it is in place before
// the test body formats any value.
class BuiltInEvaluationsTest : public ::testing::TestWithParam<QLocale::Language> {
protected:
    ScopedLocale locale{GetParam()};
    static QString num(const char* text) { return LocalizeDecimalSeparator(QString::fromLatin1(text)); }
};

INSTANTIATE_TEST_SUITE_P(Locales, BuiltInEvaluationsTest, ::testing::Values(QLocale::English, QLocale::German));

TEST_P(BuiltInEvaluationsTest, ValuesOfTypicalAndDegenerateCurves)
{
    // Worked row one: the maximum 3.0 is taken at its first point, deflection 1.0, so slope to max
    // fits points 0..1, giving (3-1)/(1-0.5) = 4.00, and the total fit over x 0.5..2 (means 1.25
    // and 2.25) has Sxy 0.75 over Sxx 1.25, giving 0.60; with no positive force the maximum stays
    // 0.00 at 0.00, and equal deflections give "-" while the end index still names the maximum.
    const CurveCase cases[] = {
        {"first of two equal maxima", Curve({{0.5f, 1.0f}, {1.0f, 3.0f}, {1.5f, 3.0f}, {2.0f, 2.0f}}), "3.00", "1.00",
         "4.00", 1, "0.60"},
        {"straight line", Curve({{0.0f, 0.0f}, {1.0f, 2.0f}, {2.0f, 4.0f}}), "4.00", "2.00", "2.00", 2, "2.00"},
        {"no positive force", Curve({{0.5f, 0.0f}, {1.0f, -1.0f}, {1.5f, -2.0f}}), "0.00", "0.00", "-", 0, "-2.00"},
        {"one point", Curve({{0.5f, 1.0f}}), "1.00", "0.50", "-", 0, "-"},
        {"vertical curve", Curve({{1.0f, 1.0f}, {1.0f, 2.0f}, {1.0f, 3.0f}}), "3.00", "1.00", "-", 2, "-"},
        {"vertical at a fine spacing", Curve({{0.01f, 0.5f}, {0.01f, 0.7f}, {0.01f, 0.9f}, {0.01f, 1.3f}}), "1.30",
         "0.01", "-", 3, "-"},
        {"maximum at the start", Curve({{0.5f, 5.0f}, {1.0f, 1.0f}, {1.5f, 1.0f}}), "5.00", "0.50", "-", 0, "-4.00"},
    };
    // GetValues()[0] is the force and [1] the deflection of the maximum; SCOPED_TRACE names the
    // failing row.
    for (const CurveCase& c : cases) {
        SCOPED_TRACE(c.name);
        TQLXMaxForceMeasurementEvaluation maxForce;
        maxForce.DoEvaluation(c.points);
        EXPECT_EQ(maxForce.GetValues()[0].Value.Text(), num(c.maxForce));
        EXPECT_EQ(maxForce.GetValues()[1].Value.Text(), num(c.deflectionToMax));

        TQLXMeasurementSlopeToMaxEvaluation slopeToMax;
        slopeToMax.DoEvaluation(c.points);
        EXPECT_EQ(slopeToMax.GetValues()[0].Value.Text(), num(c.slopeToMax));
        EXPECT_EQ(slopeToMax.LinearRegressionFromDataPointID(), 0);
        EXPECT_EQ(slopeToMax.LinearRegressionToDataPointID(), c.slopeToMaxEnd);

        TQLXMeasurementTotalSlopeEvaluation totalSlope;
        totalSlope.DoEvaluation(c.points);
        EXPECT_EQ(totalSlope.GetValues()[0].Value.Text(), num(c.totalSlope));
        // The total-slope fit always ends at the last point, so a one-point curve expects 0.
        EXPECT_EQ(totalSlope.LinearRegressionToDataPointID(), int(c.points->size()) - 1);
    }
}

TEST(BuiltInEvaluations, ValueRecordsAndCaptions)
{
    // Flattens each value record into internal name, display name, text and unit; the text is
    // still empty because no evaluation has run.
    const auto names = [](const IQLXMeasurementEvaluation& evaluation) {
        QStringList texts;
        for (const TQLXMeasurementEvaluationValue& value : evaluation.GetValues())
            texts << value.ValueInternalName << value.ValueName << value.Value.Text() << value.ValueUnit;
        return texts;
    };
    EXPECT_EQ(names(TQLXMaxForceMeasurementEvaluation()),
              (QStringList{"MAX-FORCE", "Max. force", "", "kg", "DEFLECTION-TO-MAX", "Deflection to max.", "", "mm"}));
    EXPECT_EQ(names(TQLXMeasurementSlopeToMaxEvaluation()), (QStringList{"SLOPE-TO-MAX", "Slope to max.", "", "kg/mm"}));
    EXPECT_EQ(names(TQLXMeasurementTotalSlopeEvaluation()), (QStringList{"TOTAL-SLOPE", "Total slope", "", "kg/mm"}));
    EXPECT_TRUE(TQLXMaxForceMeasurementEvaluation().GetParameters().empty());
    EXPECT_EQ(TQLXMaxForceMeasurementEvaluation().GetClassCaption(), QStringLiteral("Max. force & deflection to max."));
}

TEST(BuiltInEvaluations, StraightLineHasZeroIntercept)
{
    TQLXMeasurementTotalSlopeEvaluation total;
    total.DoEvaluation(Curve({{0.0f, 0.0f}, {1.0f, 2.0f}, {2.0f, 4.0f}}));
    ASSERT_TRUE(total.HasLinearRegression());
    EXPECT_FLOAT_EQ(total.LinearRegression().Slope, 2.0f);
    EXPECT_FLOAT_EQ(total.LinearRegression().Intercept, 0.0f);
}

// The reference adds each term in double and rounds the sum back to float after every point, then
// uses slope = (Sxy - Sx*Sy/n) / (Sxx - Sx*Sx/n) and intercept = (Sy - slope*Sx) / n; exact float
// equality is required.
TEST(BuiltInEvaluations, RegressionUsesRoundedSinglePrecisionSums)
{
    // 0.1 mm steps accumulate rounding in 32-bit sums; the fit must follow
    // that arithmetic, not an exact one.
    auto points = std::make_shared<TDataPoints>();
    for (int i = 0; i < 2000; ++i)
        points->push_back({0.1f * float(i), 0.37f * float(i) * 0.1f + 0.2f});
    float sx = 0, sxx = 0, sy = 0, sxy = 0;
    for (const TDataPoint& p : *points) {
        sx = float(double(sx) + p.Deflection);
        sxx = float(double(sxx) + double(p.Deflection) * p.Deflection);
        sy = float(double(sy) + p.Force);
        sxy = float(double(sxy) + double(p.Deflection) * p.Force);
    }
    const double n = 2000;
    const float slope = float((double(sxy) - double(sx) * sy / n) / (double(sxx) - double(sx) * sx / n));
    const float intercept = float((double(sy) - double(slope) * sx) / n);

    TQLXMeasurementTotalSlopeEvaluation total;
    total.DoEvaluation(points);
    EXPECT_EQ(total.LinearRegression().Slope, slope);
    EXPECT_EQ(total.LinearRegression().Intercept, intercept);
}

// Force rises 0.1 per index to 4.0 at index 40, deflection 20.0, then falls, so slope to max
// should draw exactly the 41 points 0..40 and no others.
TEST(BuiltInEvaluations, DrawSlopeSpansExactlyTheFittedPoints)
{
    auto points = std::make_shared<TDataPoints>();
    for (int i = 0; i <= 60; ++i)
        points->push_back({0.5f * float(i), i <= 40 ? 0.1f * float(i) : 4.0f - 0.05f * float(i - 40)});
    TQLXMeasurementSlopeToMaxEvaluation toMax;
    toMax.DoEvaluation(points);
    FakeChartSeries series;
    // This pre-added point must be gone afterwards, so DrawSlope is expected to clear the series
    // before drawing.
    series.AddXY(-1, -1);
    toMax.DrawSlope(series);
    ASSERT_EQ(series.points.size(), 41u);
    for (size_t i = 0; i < series.points.size(); ++i) {
        EXPECT_EQ(series.points[i].first, double((*points)[i].Deflection));
        // Each drawn y is slope*x + intercept computed in double and rounded to float.
        const float expected = float(double(toMax.LinearRegression().Slope) * (*points)[i].Deflection
                                     + toMax.LinearRegression().Intercept);
        EXPECT_EQ(series.points[i].second, double(expected));
    }

    TQLXMeasurementTotalSlopeEvaluation total;
    total.DoEvaluation(points);
    total.DrawSlope(series);
    // 61, not 102: the total-slope drawing also replaces what was in the series.
    EXPECT_EQ(series.points.size(), 61u);
}

// Even when there is no line, DrawSlope empties the series: once before any evaluation ran, once
// for a two-point vertical curve.
TEST(BuiltInEvaluations, NoLineIsDrawnWithoutARegression)
{
    FakeChartSeries series;
    TQLXMeasurementTotalSlopeEvaluation notRun;
    series.AddXY(1, 1);
    notRun.DrawSlope(series);
    EXPECT_TRUE(series.points.empty());

    TQLXMeasurementSlopeToMaxEvaluation vertical;
    vertical.DoEvaluation(Curve({{2.0f, 1.0f}, {2.0f, 3.0f}}));
    series.AddXY(1, 1);
    vertical.DrawSlope(series);
    EXPECT_TRUE(series.points.empty());
    EXPECT_FALSE(vertical.HasLinearRegression());
}

TEST(BuiltInEvaluations, EmptyOrMissingCurveGivesTextsAndNoCrash)
{
    // Both a null curve reference and an empty curve must give texts without crashing.
    for (const TDataPointsRef& points : {TDataPointsRef(), Curve({})}) {
        TQLXMaxForceMeasurementEvaluation maxForce;
        maxForce.DoEvaluation(points);
        EXPECT_EQ(maxForce.GetValues()[0].Value.Text(), FormatFixed(0, 2));
        TQLXMeasurementSlopeToMaxEvaluation toMax;
        toMax.DoEvaluation(points);
        EXPECT_EQ(toMax.GetValues()[0].Value.Text(), QStringLiteral("-"));
        TQLXMeasurementTotalSlopeEvaluation total;
        total.DoEvaluation(points);
        EXPECT_EQ(total.GetValues()[0].Value.Text(), QStringLiteral("-"));
        FakeChartSeries series;
        total.DrawSlope(series);
        EXPECT_TRUE(series.points.empty());
    }
}

// The second curve is vertical, so the first fit's slope 2 must be reset to 0 and the text to "-".
TEST(BuiltInEvaluations, RunningAgainOverwritesTheFit)
{
    TQLXMeasurementTotalSlopeEvaluation total;
    total.DoEvaluation(Curve({{0.0f, 0.0f}, {1.0f, 2.0f}}));
    total.DoEvaluation(Curve({{1.0f, 0.0f}, {1.0f, 2.0f}}));
    EXPECT_EQ(total.GetValues()[0].Value.Text(), QStringLiteral("-"));
    EXPECT_EQ(total.LinearRegression().Slope, 0.0f);
}

} // namespace
} // namespace qlx::studio::test
