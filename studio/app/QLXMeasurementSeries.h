#pragma once
// The measurements of the current series in measuring order; the list owns
// them.

#include <memory>
#include <vector>

namespace qlx::studio {

class TQLXMeasurement;

using TQLXMeasurementSeries = std::vector<std::unique_ptr<TQLXMeasurement>>;

} // namespace qlx::studio
