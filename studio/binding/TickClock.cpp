/*
 * Supplies the system clock behind ITickClock: one function-local static instance, shared by every
 * caller, reports steady-clock milliseconds and sleeps the calling thread.
 */
#include "studio/binding/TickClock.h"

#include <chrono>
#include <thread>

namespace qlx::studio {
namespace {

class TSystemTickClock final : public ITickClock {
public:
    std::uint64_t TickCountMS() override
    {
        using namespace std::chrono;
        // The steady clock cannot be set back, unlike the wall clock, which keeps the interface's
        // promise of a tick count that never decreases.
        return std::uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    void Sleep(std::uint32_t AMilliseconds) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(AMilliseconds));
    }
};

} // namespace

ITickClock& SystemTickClock()
{
    static TSystemTickClock clock;
    return clock;
}

} // namespace qlx::studio
