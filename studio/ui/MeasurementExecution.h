#pragma once
// Runs one measurement in the execution dialog, modally over the owner
// window: what the main window's dialogs use for its measurements.

#include "studio/binding/IQLX.h"

class QWidget;

namespace qlx::studio {

class TMeasurementExecution {
public:
    explicit TMeasurementExecution(QWidget* AOwner) : FOwner(AOwner) {}

    // The dialog at the owner's lower left corner: AOwnerFormBottom is the
    // owner's top + its height - its status bar's height. True and the curve
    // when a reading came; false (ADataPoints empty) when the user aborted or
    // the link was lost.
    bool ExecuteMeasurement(int AOwnerFormLeft, int AOwnerFormBottom, IQLX& AQLX,
                            TDisplacementResolution ADisplacementResolution, TDataPoints& ADataPoints);

private:
    QWidget* FOwner;
};

} // namespace qlx::studio
