#pragma once
// The colours of the fruits' curves in the summary chart and the report: 20
// of high contrast to each other and to white, so that two fruits of the
// first 20 never share one; from the 21st on they repeat.

#include <QColor>

namespace qlx::studio {

constexpr int DistinctCurveColours = 20;

// AFruit counts from 1.
QColor CurveColour(int AFruit);

} // namespace qlx::studio
