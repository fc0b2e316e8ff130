/*
 * Holds the identified generation and model under one mutex; a generation of zero or below stores
 * the unknown pair, so the model is zeroed too.
 */
#include "driver/protocol/InstrumentIdentity.h"

namespace qlx::driver {

void InstrumentIdentity::set(int32_t generation, int32_t model)
{
    const std::lock_guard lock(mutex_);
    numbers_ = generation > 0 ? Numbers{generation, model} : Numbers{};
}

InstrumentIdentity::Numbers InstrumentIdentity::numbers() const
{
    const std::lock_guard lock(mutex_);
    return numbers_;
}

} // namespace qlx::driver
