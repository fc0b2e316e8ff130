#pragma once
// A virtual clock for worker threads: a sleep only moves the time on, so a
// thread's schedule is the same on a fast and on a loaded machine. A test
// (or a work step) may move the time on as well.

#include "studio/binding/TickClock.h"

#include <atomic>
#include <thread>

namespace qlx::studio::test {

class FakeTickClock final : public ITickClock {
public:
    std::uint64_t TickCountMS() override { return now; }
    void Sleep(std::uint32_t AMilliseconds) override
    {
        now += AMilliseconds;
        std::this_thread::yield();
    }
    void Advance(std::uint64_t AMilliseconds) { now += AMilliseconds; }

    std::atomic<std::uint64_t> now{0};
};

} // namespace qlx::studio::test
