#pragma once
// Where the execution dialog goes so that the measurement chart, which
// shows the curve as it grows, stays in sight.

#include <QPoint>
#include <QRect>

namespace qlx::studio {

// The top-left corner of the dialog's frame. AUsual is the frame at its
// usual place (the owner's lower left corner); it stays there when that
// leaves AChart free. Otherwise the first of these that lies whole on
// AScreen and clear of the chart: beside the owner's frame on the right,
// then on the left (level with the chart's top), below the chart, above it.
// When none fits, the usual place.
QPoint ExecutionDialogPlacement(const QRect& AUsual, const QRect& AOwnerFrame, const QRect& AChart,
                                const QRect& AScreen);

} // namespace qlx::studio
