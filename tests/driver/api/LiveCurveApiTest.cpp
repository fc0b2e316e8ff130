// The running curve through the exported functions of the real library,
// against the virtual instrument: before any reading, in steps from another
// thread across two readings, and after QLXQuit.
#include "tests/driver/api/ApiFixture.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <thread>
#include <vector>

using namespace qlx::test;

namespace {

using Samples = std::vector<std::pair<float, float>>;

// Reads the current reading in one call: it takes the count and the current sequence number,
// expects that number to be `sequence`, and fetches `count` samples from index 0 as (d, f) pairs.
Samples wholeReading(int32_t sequence)
{
    int32_t current = 0;
    const int32_t count = QLXLiveSampleCount(&current);
    EXPECT_EQ(current, sequence);
    // The buffer has at least one element, so data() points at storage even when the count is 0 or
    // -1.
    std::vector<float> d(std::size_t(std::max(count, 1))), f(d.size());
    EXPECT_EQ(QLXGetLiveSamples(sequence, 0, d.data(), f.data(), count), count);
    Samples samples;
    for (int32_t i = 0; i < count; ++i)
        samples.emplace_back(d[std::size_t(i)], f[std::size_t(i)]);
    return samples;
}

} // namespace

class ApiRunningCurve : public ApiFixture {
protected:
    void SetUp() override
    {
        startInstrument({"--keep-serving"}); // for a login after QLXQuit
        initResponding();
    }
};

TEST_F(ApiRunningCurve, NeutralBeforeInitAndAfterQuitWithoutAMessage)
{
    float d[4], f[4];
    int32_t sequence = 77;
    QLXQuit();
    // Before init (here, after QLXQuit) both calls return -1, even with a null out-parameter, and
    // they report no message.
    EXPECT_EQ(QLXLiveSampleCount(&sequence), -1);
    EXPECT_EQ(sequence, 77) << "untouched";
    EXPECT_EQ(QLXGetLiveSamples(0, 0, d, f, 4), -1);
    EXPECT_EQ(QLXLiveSampleCount(nullptr), -1);
    EXPECT_TRUE(libraryMessages().take().isEmpty());

    initResponding();
    EXPECT_GE(QLXLiveSampleCount(&sequence), 0);
    // Bad arguments give -1: a null first buffer, a negative start index or a negative count.
    EXPECT_EQ(QLXGetLiveSamples(sequence, 0, nullptr, f, 4), -1);
    EXPECT_EQ(QLXGetLiveSamples(sequence, -1, d, f, 4), -1);
    EXPECT_EQ(QLXGetLiveSamples(sequence, 0, d, f, -4), -1);
    // A sequence number other than the current one gives -2. The reader thread in the next test
    // treats that answer as its cue to fetch the current number and restart at index 0.
    EXPECT_EQ(QLXGetLiveSamples(sequence + 1, 0, d, f, 4), -2);
    EXPECT_TRUE(libraryMessages().take().isEmpty());
}

TEST_F(ApiRunningCurve, AnotherThreadReadsEverySampleOnceInOrderAcrossTwoReadings)
{
    int32_t before = 0;
    QLXLiveSampleCount(&before);
    std::atomic<bool> stop{false};
    std::atomic<int32_t> readerSequence{0}, readerNext{0};
    std::map<int32_t, Samples> taken; // the reader's own until it is joined
    // The reader pulls at most 13 samples per call starting at `next`, so each reading takes many
    // calls. It publishes its position through the two atomics, which the main thread polls.
    std::thread reader([&] {
        int32_t sequence = before, next = 0;
        float d[13], f[13];
        while (!stop) {
            const int32_t n = QLXGetLiveSamples(sequence, next, d, f, 13);
            if (n == -2) {
                QLXLiveSampleCount(&sequence);
                next = 0;
                continue;
            }
            for (int32_t i = 0; i < n; ++i)
                taken[sequence].emplace_back(d[i], f[i]);
            // max() keeps a -1 answer from moving `next` backwards.
            next += std::max(n, 0);
            readerNext = next;
            readerSequence = sequence;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });

    std::map<int32_t, Samples> whole;
    for (int reading = 1; reading <= 2; ++reading) {
        measureOneFruit();
        int32_t sequence = 0;
        const int32_t count = QLXLiveSampleCount(&sequence);
        EXPECT_EQ(sequence, before + reading) << "each reading gets the next number";
        // More than 100 samples means at least eight 13-sample calls per reading.
        ASSERT_GT(count, 100);
        whole[sequence] = wholeReading(sequence);
        // The same forces as the finished curve: its maximum is among them.
        float highest = 0.0f;
        for (const auto& sample : whole[sequence])
            highest = std::max(highest, sample.second);
        EXPECT_EQ(highest, QLXReadMaxFirmness());
        // Waits until the reader has fetched exactly `count` samples of this reading before the
        // next measurement starts.
        ASSERT_TRUE(waitFor([&] { return readerSequence == sequence && readerNext == count; }));
    }
    stop = true;
    reader.join();
    // Keyed by sequence number, the reader's samples must equal the whole readings, so a skipped,
    // repeated or reordered chunk would make them differ.
    EXPECT_EQ(taken, whole);
    EXPECT_TRUE(libraryMessages().take().isEmpty());
}
