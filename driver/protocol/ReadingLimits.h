#pragma once
// What the numbers of a reading can mean. A raw sample, a size in mm and a
// mass in gram never come near ten million, and the scale factors of the
// curve never near a thousand; a reply beyond these is corrupted, and these
// bounds keep every value the driver hands out a finite float.

#include <cmath>

namespace qlx::driver {

constexpr double MaxReadingValue = 1e7;
// Millimetres per raw deflection unit, and the firmness ratio x 0.001.
constexpr float MaxScaleFactor = 1e3f;

inline bool plausibleReadingValue(double value)
{
    return std::fabs(value) <= MaxReadingValue; // false for NaN too
}

} // namespace qlx::driver
