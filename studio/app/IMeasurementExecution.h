#pragma once
// What the main window asks of the execution dialog: run one firmness
// measurement modally, the dialog at the owner's lower left corner. The
// window implementation is in studio/ui; logic tests pass a fake.

#include "studio/binding/IQLX.h"

namespace qlx::studio {

class IMeasurementExecution {
public:
    virtual ~IMeasurementExecution() = default;
    // AOwnerFormBottom: the owner's top + its height - its status bar's
    // height. True and the curve when a reading came; false (ADataPoints
    // empty) when the user aborted or the link was lost.
    virtual bool ExecuteMeasurement(int AOwnerFormLeft, int AOwnerFormBottom, IQLX& AQLX,
                                    TDisplacementResolution ADisplacementResolution, TDataPoints& ADataPoints) = 0;
};

} // namespace qlx::studio
