#pragma once
// The running curve: the samples of the newest reading, scaled as they
// arrive, for readers on any thread. The driver's thread writes one sample
// at a time; a reader copies under the same short lock, so it never sees a
// half-written sample and never waits longer than one copy of the arrays.

#include <array>
#include <cstdint>
#include <mutex>

namespace qlx::driver {

class LiveCurve {
public:
    static constexpr int Capacity = 4000; // as many samples as a reading keeps

    // A new reading: its sequence number is one more than the last one's and
    // it holds no sample yet.
    void begin();
    // Beyond Capacity a sample is dropped, as the finished curve drops it.
    void append(float deflectionMm, float forceKg);

    struct Position {
        int32_t sequence = 0; // 0: no reading yet
        int32_t count = 0;
    };
    Position position() const;

    // Copies up to `size` samples of reading `sequence`, from index `first`
    // on; returns how many (0 when there are no more yet). WrongSequence when
    // `sequence` is not the newest reading; BadArguments for missing arrays or
    // a negative index or size.
    static constexpr int32_t BadArguments = -1;
    static constexpr int32_t WrongSequence = -2;
    int32_t copy(int32_t sequence, int32_t first, float* deflection, float* force, int32_t size) const;

private:
    mutable std::mutex mutex_;
    int32_t sequence_ = 0;
    int32_t count_ = 0;
    std::array<float, Capacity> deflection_{};
    std::array<float, Capacity> force_{};
};

} // namespace qlx::driver
