/*
 * Keeps the newest reading's samples in two fixed arrays behind one mutex. begin advances the
 * sequence and empties the curve. append fills it up to Capacity. Readers poll position and then
 * copy from their last index, passing the sequence they saw.
 */
#include "driver/protocol/LiveCurve.h"

#include <algorithm>
#include <limits>

namespace qlx::driver {

void LiveCurve::begin()
{
    const std::lock_guard lock(mutex_);
    // Wraps after 2^31 readings back to 1; 0 stays "no reading yet".
    sequence_ = sequence_ == std::numeric_limits<int32_t>::max() ? 1 : sequence_ + 1;
    count_ = 0;
}

void LiveCurve::append(float deflectionMm, float forceKg)
{
    const std::lock_guard lock(mutex_);
    if (count_ >= Capacity)
        return;
    deflection_[std::size_t(count_)] = deflectionMm;
    force_[std::size_t(count_)] = forceKg;
    ++count_;
}

LiveCurve::Position LiveCurve::position() const
{
    const std::lock_guard lock(mutex_);
    return {sequence_, count_};
}

int32_t LiveCurve::copy(int32_t sequence, int32_t first, float* deflection, float* force, int32_t size) const
{
    // Arguments are checked before taking the lock; these errors never depend on the curve's
    // state.
    if (!deflection || !force || first < 0 || size < 0)
        return BadArguments;
    const std::lock_guard lock(mutex_);
    // A begin since the reader's position call makes its sequence stale, so samples of two
    // readings are never mixed in one copy.
    if (sequence != sequence_)
        return WrongSequence;
    if (first >= count_)
        return 0;
    const int32_t n = std::min(size, count_ - first);
    std::copy_n(deflection_.begin() + first, n, deflection);
    std::copy_n(force_.begin() + first, n, force);
    return n;
}

} // namespace qlx::driver
