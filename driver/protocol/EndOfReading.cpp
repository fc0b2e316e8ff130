// The end of a firmness reading: the samples become the plotted curve.
#include "driver/protocol/TQLX32.h"

#include "common/MessageSeam.h"
#include "driver/protocol/CurveComputation.h"
#include "driver/protocol/NumberText.h"

namespace qlx::driver {

void TQLX32::EndOfReading(int triggerRaw)
{
    const int n = SampleCount;
    SampleCount = 0;
    FDeflectionFactor = deflectionFactorFrom(Settings.stepRatio);
    FForceFactor = forceFactorFrom(Settings.firmnessRatio);
    const CurveResult curve = computeCurve(FForce.data(), FDeflection.data(), n,
                                           triggerRaw, FDeflectionFactor,
                                           FForceFactor);
    if (!curve.usable) {
        showMessage("QLX Error", curve.problem);
        return;
    }

    const double* force = FForce.data() + curve.begin;
    const double* deflection = FDeflection.data() + curve.begin;
    FCursorStart = short(curve.cursorStart);
    FMaxIndex = curve.maxIndex;
    FEnergy = curve.energy;
    FLastFirmness = curve.lastFirmness;
    const double maxForce = force[FMaxIndex];
    StatusBar1.panels[0] = formatFixed(maxForce, 6, 3) + QStringLiteral(" kg");

    emit curveReady(ReadingCurve{deflection, force, curve.count, FCursorStart, maxForce, FEnergy});
    FGraphReady = true;
    FFirmnessReady = true;
    Calibrate.enabled = true;

    if (MalformedSamples > 0)
        showMessage("QLX Error", QStringLiteral("The data of the last reading will not be\n"
                                                "reliable: %1 samples could not be read.")
                                     .arg(MalformedSamples));
}

} // namespace qlx::driver
