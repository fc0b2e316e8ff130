/*
 * Builds the two execution pictures of the workbench: the measurement execution dialog and the
 * protocol form. The dialog runs over a binding with an empty function table. The protocol form is
 * filled from a synthetic curve that has three evaluations attached. executionRenderings pairs
 * each drawing function with its file name, and each function builds its objects on the stack, so
 * every call starts fresh and shares nothing with other pictures.
 */
#include "tools/render-windows/ExecutionRenderings.h"

#include "studio/binding/UQLX.h"
#include "studio/model/UQLXMaxForceMeasurementEvaluation.h"
#include "studio/model/UQLXMeasurement.h"
#include "studio/model/UQLXMeasurementSlopeToMaxEvaluation.h"
#include "studio/model/UQLXMeasurementTotalSlopeEvaluation.h"
#include "studio/ui/MeasurementExecutionWindow.h"
#include "studio/ui/UMeasurementProtocolForm.h"

#include <cmath>

namespace qlx::render {
namespace {

using namespace qlx::studio;

QPixmap executionDialog()
{
    // A binding over an empty table: drawing the dialog calls no driver function.
    TQLX unbound{TQLXFunctions{}};
    TMeasurementExecutionForm form(unbound);
    MeasurementExecutionWindow window(form, nullptr, 100, 700);
    return picture(window);
}

// An apple at 0.1 mm: the skin gives at 3 mm, the flesh follows.
TDataPointsRef sampleCurve()
{
    auto points = std::make_shared<TDataPoints>();
    // 101 points, d running from 0.0 to 10.0 mm in 0.1 mm steps.
    for (int i = 0; i <= 100; ++i) {
        const double d = 0.1 * i;
        // Both branches meet at d = 3: 2.6·3 − 0.12·9 = 7.8 − 1.08 = 6.72, which is the constant
        // of the second branch, so the curve has no jump at the break.
        const double force = d < 3.0 ? 2.6 * d - 0.12 * d * d : 6.72 - 0.9 * (d - 3.0) + 0.35 * std::sin(2.0 * d);
        points->push_back({float(d), float(force)});
    }
    return points;
}

QPixmap protocolForm()
{
    TQLXMeasurement measurement(sampleCurve());
    // All three evaluations are added before the protocol is read below, and the form gets that
    // protocol without a parent widget.
    measurement.AddEvaluation(std::make_shared<TQLXMaxForceMeasurementEvaluation>());
    measurement.AddEvaluation(std::make_shared<TQLXMeasurementSlopeToMaxEvaluation>());
    measurement.AddEvaluation(std::make_shared<TQLXMeasurementTotalSlopeEvaluation>());
    TMeasurementProtocolForm form(nullptr);
    form.SetProtocol(measurement.GetProtocol());
    return picture(form);
}

} // namespace

std::vector<Rendering> executionRenderings()
{
    return {
        {QStringLiteral("execution-dialog.png"), executionDialog},
        {QStringLiteral("protocol-form.png"), protocolForm},
    };
}

} // namespace qlx::render
