#pragma once
// Fewer points for drawing a curve: those that a chart of ordinary size
// cannot tell from the whole curve are left out (Douglas-Peucker on the
// curve scaled to a unit square), so a chart of a hundred 2000-point curves
// lays out and paints quickly. The curve's data stay as they are.

#include <QList>
#include <QPointF>

namespace qlx::studio {

// Keeps the first and last point and every point that lies further than
// ATolerance (a share of the curve's width and height) from the line
// through the points kept around it.
QList<QPointF> SimplifiedForDrawing(const QList<QPointF>& APoints, double ATolerance = 0.001);

} // namespace qlx::studio
