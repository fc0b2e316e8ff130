/*
 * Builds the execution logic and its window for one measurement, and lets the logic run it, with
 * the window's modal showing as the step it calls.
 */
#include "studio/ui/MeasurementExecution.h"

#include "studio/ui/MeasurementExecutionWindow.h"

namespace qlx::studio {

bool TMeasurementExecution::ExecuteMeasurement(int AOwnerFormLeft, int AOwnerFormBottom, IQLX& AQLX,
                                               TDisplacementResolution ADisplacementResolution,
                                               TDataPoints& ADataPoints)
{
    // One dialog for one measurement.
    TMeasurementExecutionForm form(AQLX);
    MeasurementExecutionWindow window(form, FOwner, AOwnerFormLeft, AOwnerFormBottom);
    // The lambda holds the window by reference, so the logic must call it before this function
    // returns.
    return form.ExecuteMeasurement(ADataPoints, ADisplacementResolution, [&window] { window.exec(); });
}

} // namespace qlx::studio
