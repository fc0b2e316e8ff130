#pragma once
// Runs one measurement in the execution dialog, modally over the owner
// window: the main window's way to the dialog.

#include "studio/app/IMeasurementExecution.h"

class QWidget;

namespace qlx::studio {

class TMeasurementExecution final : public IMeasurementExecution {
public:
    explicit TMeasurementExecution(QWidget* AOwner) : FOwner(AOwner) {}

    bool ExecuteMeasurement(int AOwnerFormLeft, int AOwnerFormBottom, IQLX& AQLX,
                            TDisplacementResolution ADisplacementResolution, TDataPoints& ADataPoints) override;

private:
    QWidget* FOwner;
};

} // namespace qlx::studio
