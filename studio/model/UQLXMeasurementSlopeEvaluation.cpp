/*
 * Fits a least-squares line of force over deflection across an inclusive range of points of a
 * shared curve, and draws it. EvaluateRange keeps the curve and the bounds, then
 * CalculateLinearRegression sets FLinearRegression and FHasLinearRegression from them. DrawSlope
 * reads the same stored curve and bounds, so it shows the result of the last EvaluateRange.
 */
#include "studio/model/UQLXMeasurementSlopeEvaluation.h"

#include "studio/model/IXYChartSeries.h"

#include <cmath>

namespace qlx::studio {

void TQLXMeasurementSlopeEvaluation::EvaluateRange(const TDataPointsRef& ADataPoints, int AFromDataPointID,
                                                   int AToDataPointID)
{
    FDataPoints = ADataPoints;
    FLinearRegressionFromDataPointID = AFromDataPointID;
    FLinearRegressionToDataPointID = AToDataPointID;
    CalculateLinearRegression();
    // Only the first value is written.
    FValues[0].Value = FHasLinearRegression ? TResultNumber::Of(FLinearRegression.Slope, ValueDecimals)
                                            : TResultNumber::NotComputable();
}

// Ordinary least squares over 32-bit running sums; each step is added in
// double precision and rounded back to 32 bits. A range whose deflections are
// all equal has no line; it is detected directly because the rounded sums
// need not cancel to an exact zero.
void TQLXMeasurementSlopeEvaluation::CalculateLinearRegression()
{
    // Reset first, so every early return leaves "no line".
    FLinearRegression = {};
    FHasLinearRegression = false;
    const int count = FDataPoints ? int(FDataPoints->size()) : 0;
    // A null curve counts as zero points. Reversed bounds such as 3 to 2, or bounds outside the
    // curve, give no line.
    if (FLinearRegressionFromDataPointID < 0 || FLinearRegressionToDataPointID >= count
        || FLinearRegressionFromDataPointID > FLinearRegressionToDataPointID)
        return;

    float sx = 0.0f, sxx = 0.0f, sy = 0.0f, sxy = 0.0f;
    bool deflectionsDiffer = false;
    const float firstDeflection = (*FDataPoints)[size_t(FLinearRegressionFromDataPointID)].Deflection;
    for (int i = FLinearRegressionFromDataPointID; i <= FLinearRegressionToDataPointID; ++i) {
        const double x = (*FDataPoints)[size_t(i)].Deflection;
        const double y = (*FDataPoints)[size_t(i)].Force;
        sx = float(double(sx) + x);
        sxx = float(double(sxx) + x * x);
        sy = float(double(sy) + y);
        sxy = float(double(sxy) + x * y);
        deflectionsDiffer = deflectionsDiffer || float(x) != firstDeflection;
    }
    if (!deflectionsDiffer)
        return;

    const double n = double(FLinearRegressionToDataPointID - FLinearRegressionFromDataPointID + 1);
    // Denominator Sxx - Sx²/n. For the points (0,0), (1,2) and (2,4): sx 3, sxx 5, sy 6, sxy 10, n
    // 3. The denominator is 2, the numerator 10 - 6 = 4, so the slope is 2 and the intercept is (6
    // - 6) / 3 = 0.
    const double denominator = double(sxx) - double(sx) * double(sx) / n;
    const float slope = float((double(sxy) - double(sx) * double(sy) / n) / denominator);
    const float intercept = float((double(sy) - double(slope) * double(sx)) / n);
    // Catches a denominator that rounds to zero, or an overflow, even when the deflections differ.
    if (!std::isfinite(slope) || !std::isfinite(intercept))
        return;
    FLinearRegression = {slope, intercept};
    FHasLinearRegression = true;
}

void TQLXMeasurementSlopeEvaluation::DrawSlope(IXYChartSeries& AChartSeries) const
{
    AChartSeries.Clear();
    if (!FHasLinearRegression)
        return;
    // One chart point per fitted data point, at its own deflection, not just the two ends.
    for (int i = FLinearRegressionFromDataPointID; i <= FLinearRegressionToDataPointID; ++i) {
        const float x = (*FDataPoints)[size_t(i)].Deflection;
        const float y = float(double(FLinearRegression.Slope) * double(x) + double(FLinearRegression.Intercept));
        AChartSeries.AddXY(x, y);
    }
}

} // namespace qlx::studio
