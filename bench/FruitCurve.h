#pragma once
// The curve the workbench benchmarks measure with.

#include "studio/model/QLXTypes.h"

#include <cmath>

namespace qlx::bench {

// A firmness curve of 2000 points at 0.01 mm: rising to a peak, then
// yielding as the skin breaks.
inline studio::TDataPointsRef fruitCurve()
{
    auto points = std::make_shared<studio::TDataPoints>();
    for (int i = 0; i < 2000; ++i) {
        const float deflection = 0.01f * float(i);
        const float force = i < 1400 ? 3.2f * std::sin(deflection / 14.0f * 1.5707964f) : 3.2f - 0.002f * float(i - 1400);
        points->push_back({deflection, force});
    }
    return points;
}

} // namespace qlx::bench
