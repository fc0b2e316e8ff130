#pragma once
// The instrument's generation and model number from its version reply, for
// readers on any thread. The driver's thread sets them at each login and
// clears them when the link is lost: a link found again may lead to another
// instrument.

#include <cstdint>
#include <mutex>

namespace qlx::driver {

class InstrumentIdentity {
public:
    struct Numbers {
        int32_t generation = 0; // 0: not known
        int32_t model = 0;
    };

    void set(int32_t generation, int32_t model);
    void clear() { set(0, 0); }
    Numbers numbers() const;

private:
    mutable std::mutex mutex_;
    Numbers numbers_;
};

} // namespace qlx::driver
