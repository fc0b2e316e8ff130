// The end of a firmness reading: the samples become the plotted curve.
#include "driver/protocol/TQLX32.h"

#include "common/MessageSeam.h"
#include "driver/protocol/CurveComputation.h"
#include "driver/protocol/NumberText.h"

namespace qlx::driver {

void TQLX32::EndOfReading(int triggerRaw)
{
    const int n = Reading.SampleCount;
    // Zeroed first, so even a rejected reading discards its samples and the next starts at 0.
    Reading.SampleCount = 0;
    // Stored in Results before the check, so the factors of a rejected reading remain too.
    Results.FDeflectionFactor = deflectionFactorFrom(Settings.stepRatio);
    Results.FForceFactor = forceFactorFrom(Settings.firmnessRatio);
    const CurveResult curve = computeCurve(Reading.FForce.data(), Reading.FDeflection.data(), n,
                                           triggerRaw, Results.FDeflectionFactor,
                                           Results.FForceFactor);
    if (!curve.usable) {
        showMessage("QLX Error", curve.problem);
        return;
    }

    // Offset by begin, so cursorStart and maxIndex index these pointers directly.
    const double* force = Reading.FForce.data() + curve.begin;
    const double* deflection = Reading.FDeflection.data() + curve.begin;
    Results.FCursorStart = short(curve.cursorStart);
    Results.FMaxIndex = curve.maxIndex;
    Results.FEnergy = curve.energy;
    Results.FLastFirmness = curve.lastFirmness;
    const double maxForce = force[Results.FMaxIndex];
    Controls.StatusBar1.panels[0] = formatFixed(maxForce, 6, 3) + QStringLiteral(" kg");

    // The curve points into Reading's arrays, which the next reading's samples overwrite.
    emit curveReady(ReadingCurve{deflection, force, curve.count, Results.FCursorStart, maxForce, Results.FEnergy});
    Results.FGraphReady = true;
    Status.FFirmnessReady = true;
    Controls.Calibrate.enabled = true;

    // The warning comes after curveReady, so the graph is drawn before the box opens.
    if (Reading.MalformedSamples > 0)
        showMessage("QLX Error", QStringLiteral("The data of the last reading will not be\n"
                                                "reliable: %1 samples could not be read.")
                                     .arg(Reading.MalformedSamples));
}

} // namespace qlx::driver
