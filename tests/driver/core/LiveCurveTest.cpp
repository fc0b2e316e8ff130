// The running curve: what the driver hands out while the probe goes in, and
// how a reader takes it in steps.
#include "driver/protocol/LiveCurve.h"
#include "tests/driver/core/DriverFixture.h"

#include <cmath>
#include <limits>

using namespace qlx;
using namespace qlx::test;
using driver::LiveCurve;

namespace {

// The driver's running curve, kept as the library keeps it.
struct LiveRecorder {
    // Filled only by the two connections below.
    LiveCurve live;

    explicit LiveRecorder(driver::TQLX32& qlx)
    {
        // A new reading begins a fresh sequence with count 0, and each sample appends its
        // deflection d and force f. qlx is the context object, so the connections end with the
        // driver.
        QObject::connect(&qlx, &driver::TQLX32::liveReadingStarted, &qlx, [this] { live.begin(); });
        QObject::connect(&qlx, &driver::TQLX32::liveSample, &qlx,
                         [this](float d, float f) { live.append(d, f); });
    }

    // Copies the whole current reading, from index 0 with room for Capacity, and pairs the two
    // arrays; copy returns how many samples it wrote.
    std::vector<std::pair<float, float>> samples() const
    {
        const LiveCurve::Position at = live.position();
        std::vector<float> d(LiveCurve::Capacity), f(LiveCurve::Capacity);
        const int32_t n = live.copy(at.sequence, 0, d.data(), f.data(), LiveCurve::Capacity);
        std::vector<std::pair<float, float>> out;
        for (int32_t i = 0; i < n; ++i)
            out.emplace_back(d[std::size_t(i)], f[std::size_t(i)]);
        return out;
    }
};

} // namespace

// copy(sequence, from, d, f, size) copies up to size samples, starting at index from, of the named
// reading. With forces 0, 10, …, 40, asking from 4 with room 8 copies the one left, force 40. From
// at or past the count copies none. Another sequence gives WrongSequence; a negative index,
// negative size or null array gives BadArguments.
TEST(LiveCurve, ReadsInStepsGetEverySampleOnceAndANewReadingIsToldApart)
{
    LiveCurve live;
    float d[8] = {}, f[8] = {};
    EXPECT_EQ(live.position().sequence, 0) << "no reading yet";
    EXPECT_EQ(live.copy(0, 0, d, f, 8), 0);

    live.begin();
    for (int i = 0; i < 5; ++i)
        live.append(float(i), float(10 * i));
    const int32_t first = live.position().sequence;
    EXPECT_EQ(first, 1);
    const struct {
        int32_t sequence, from, size, copied;
        float firstForce;
    } cases[] = {
        {first, 0, 2, 2, 0.0f}, {first, 2, 2, 2, 20.0f}, {first, 4, 8, 1, 40.0f},
        {first, 5, 8, 0, 0.0f},                       // nothing new yet
        {first, 9, 8, 0, 0.0f},                       // beyond the count
        {first, 0, 0, 0, 0.0f},                       // no room
        {first + 1, 0, 8, LiveCurve::WrongSequence, 0.0f},
        {first, -1, 8, LiveCurve::BadArguments, 0.0f},
        {first, 0, -3, LiveCurve::BadArguments, 0.0f},
    };
    for (const auto& c : cases) {
        // Cleared each time, so a copy that writes nothing leaves 0 here.
        f[0] = 0.0f;
        EXPECT_EQ(live.copy(c.sequence, c.from, d, f, c.size), c.copied) << c.from << " " << c.size;
        EXPECT_EQ(f[0], c.firstForce) << c.from;
    }
    EXPECT_EQ(live.copy(first, 0, nullptr, f, 8), LiveCurve::BadArguments);
    EXPECT_EQ(live.copy(first, 0, d, nullptr, 8), LiveCurve::BadArguments);

    // A second begin makes sequence 2 with no samples and refuses the first sequence.
    live.begin();
    EXPECT_EQ(live.copy(first, 0, d, f, 8), LiveCurve::WrongSequence) << "the old reading is gone";
    EXPECT_EQ(live.position().sequence, first + 1);
    EXPECT_EQ(live.position().count, 0);
}

// Appending Capacity + 50 samples keeps the count at Capacity. Each begin advances the sequence
// from 0, so three begins give 3.
TEST(LiveCurve, KeepsAsManySamplesAsAReadingAndNeverHandsOutZeroAgain)
{
    LiveCurve live;
    live.begin();
    for (int i = 0; i < LiveCurve::Capacity + 50; ++i)
        live.append(float(i), 1.0f);
    EXPECT_EQ(live.position().count, LiveCurve::Capacity);

    LiveCurve wrapped;
    for (int i = 0; i < 3; ++i)
        wrapped.begin();
    EXPECT_EQ(wrapped.position().sequence, 3);
}

class LiveCurveOfTheDriver : public DriverFixture {
protected:
    void SetUp() override { startLoggedIn("100", "1000"); }
};

TEST_F(LiveCurveOfTheDriver, SamplesArriveScaledAsTheFinishedCurveAndFromTheFirstSample)
{
    LiveRecorder recorder(*qlx);
    // Raw force 1000 is 1 kg and one raw deflection unit 1 mm with these ratios.
    serial->deliver("i#100,10l#200,11l#");
    EXPECT_EQ(recorder.live.position().count, 2) << "each sample shows before the reading ends";
    serial->deliver("300,12l#0,13l#2500,14l#");
    // Deflections count from the first sample's raw 10, and forces are divided by 1000: "100,10"
    // becomes (0, 0.1) and "2500,14" becomes (4, 2.5). A raw force of 0 shows as 0.001.
    EXPECT_EQ(recorder.samples(), (std::vector<std::pair<float, float>>{
                                      {0.0f, 0.1f}, {1.0f, 0.2f}, {2.0f, 0.3f}, {3.0f, 0.001f}, {4.0f, 2.5f}}));
    // Kept to show that ending the reading, and a lone "i#", leave the sequence unchanged.
    const int32_t sequence = recorder.live.position().sequence;

    // "12S#" ends the reading and sets bit 1. The graph's deflections are the live ones less 2, so
    // raw 14 is 4 live and 2 in the graph.
    serial->deliver("12S#");
    ASSERT_EQ(qlx->StatusWord() & 1, 1);
    // The finished curve has the same forces; its deflections count from the trigger point.
    const std::vector<std::pair<float, float>> live = recorder.samples();
    ASSERT_EQ(graph.PointCount(), 5);
    for (std::size_t i = 0; i < live.size(); ++i) {
        EXPECT_EQ(live[i].second, float(graph.YData[i])) << i;
        EXPECT_FLOAT_EQ(live[i].first - 2.0f, float(graph.XData[i])) << i;
    }
    EXPECT_EQ(recorder.live.position().sequence, sequence) << "the ended reading stays readable";

    serial->deliver("i#");
    EXPECT_EQ(recorder.live.position().sequence, sequence) << "a reading begins with its first sample";
    // The first sample opens the new reading and is counted from its own deflection, so "700,3"
    // becomes (0, 0.7).
    serial->deliver("700,3l#");
    EXPECT_EQ(recorder.live.position().sequence, sequence + 1);
    EXPECT_EQ(recorder.samples(), (std::vector<std::pair<float, float>>{{0.0f, 0.7f}}));
    EXPECT_EQ(messages->count(), 0);
}

TEST_F(LiveCurveOfTheDriver, NoRunningSamplesWithoutRatiosOrForLeftOutSamples)
{
    LiveRecorder recorder(*qlx);
    // A NaN step ratio leaves samples without a scale: the reading still begins, but no sample is
    // appended.
    qlx->Settings.stepRatio = std::numeric_limits<double>::quiet_NaN();
    serial->deliver("i#100,10l#200,11l#");
    EXPECT_EQ(recorder.live.position().sequence, 1) << "the reading is there";
    EXPECT_EQ(recorder.live.position().count, 0) << "but unscaled samples are not shown";
    serial->deliver("11S#");

    qlx->Settings.stepRatio = 100;
    // "300l#" has no comma and "1e30,12l#" carries a huge force; both are left out. "200,13"
    // becomes (3, 0.2), counted from the first deflection 10.
    serial->deliver("i#100,10l#300l#1e30,12l#200,13l#");
    const std::vector<std::pair<float, float>> live = recorder.samples();
    EXPECT_EQ(live, (std::vector<std::pair<float, float>>{{0.0f, 0.1f}, {3.0f, 0.2f}}))
        << "what the finished curve leaves out, the running one leaves out";
}
