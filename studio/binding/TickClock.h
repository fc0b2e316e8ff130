#pragma once
// The clock of a worker thread: a 64-bit millisecond tick count and a
// sleep. Tests give a virtual clock, so that the thread's timing is checked
// without waiting.

#include <cstdint>

namespace qlx::studio {

class ITickClock {
public:
    virtual ~ITickClock() = default;
    // Milliseconds since an arbitrary start; never goes back.
    virtual std::uint64_t TickCountMS() = 0;
    virtual void Sleep(std::uint32_t AMilliseconds) = 0;
};

// The steady clock of the system and a real sleep.
ITickClock& SystemTickClock();

} // namespace qlx::studio
