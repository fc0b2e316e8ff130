/*
 * Turns raw instrument samples into the scaled curve: two helpers derive per-unit factors from the
 * step and firmness ratios, usableScaleFactor gates them, and computeCurve finds the trigger,
 * rescales the samples in place and gathers the energy and the force maximum in one pass.
 */
#include "driver/protocol/CurveComputation.h"

#include "driver/protocol/NumberText.h"
#include "driver/protocol/ReadingLimits.h"

#include <algorithm>
#include <cmath>

namespace qlx::driver {

float deflectionFactorFrom(double stepRatio)
{
    // Example: a step ratio of 0.5 gives 1 / (0.5 × 0.01) = 200.
    return toSingle(1.0 / (toSingle(stepRatio) * 0.01f));
}

float forceFactorFrom(double firmnessRatio)
{
    // Example: a firmness ratio of 2.0 gives 0.002.
    return toSingle(firmnessRatio) * 0.001f;
}

bool usableScaleFactor(float factor)
{
    // Both comparisons are false for NaN, so NaN fails without a separate test.
    return factor > 0.0f && factor <= MaxScaleFactor;
}

CurveResult computeCurve(double* force, double* deflection, int n, int triggerRaw,
                         float deflectionFactor, float forceFactor)
{
    CurveResult result;
    // Checked before any sample is touched, so an unusable reading leaves the arrays raw.
    if (!usableScaleFactor(deflectionFactor) || !usableScaleFactor(forceFactor)) {
        result.problem = QStringLiteral(
            "The last reading cannot be shown: the step ratio and the firmness\n"
            "ratio of the QLX have not been read or are out of range. Re-load\n"
            "the configuration from the QLX and repeat the reading.");
        return result;
    }
    int trigger = 0;
    // If no sample reaches triggerRaw, the loop ends with trigger equal to n, which is also the
    // case when n is 0.
    while (trigger < n && deflection[trigger] < double(triggerRaw))
        ++trigger;
    if (trigger >= n) {
        result.problem = QStringLiteral(
            "The data of the last reading is not usable:\n"
            "no sample reached the trigger point.");
        return result;
    }

    // Example: trigger 10 gives begin 7; trigger 1 gives begin 0.
    const int begin = std::max(trigger - 3, 0);
    // Taken from the raw trigger deflection before the loop overwrites it, so the trigger sample
    // comes out at exactly 0 mm.
    const double offset = double(deflectionFactor) * deflection[trigger];
    int maxAt = begin;
    float energy = 0.0f;
    for (int j = begin; j < n; ++j) {
        force[j] = force[j] * double(forceFactor) * 0.001;
        deflection[j] = deflection[j] * double(deflectionFactor) - offset;
        // The first two samples of a reading add no term; and the curve's
        // first sample adds none either, as its predecessor is still raw.
        if (j > 2 && j > begin)
            energy += float((deflection[j] - deflection[j - 1]) * force[j]);
        // Strict comparison keeps the earliest sample when forces tie.
        if (force[j] > force[maxAt])
            maxAt = j;
    }

    result.usable = true;
    result.begin = begin;
    result.count = n - begin;
    result.cursorStart = trigger - begin;
    result.maxIndex = maxAt - begin;
    result.energy = float(double(energy) * 0.001 * 9.81);
    result.lastFirmness = float(force[n - 1]);
    return result;
}

} // namespace qlx::driver
