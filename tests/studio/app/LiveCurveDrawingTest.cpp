// The running curve read from a fake driver tick by tick: every sample once
// and in order, nothing of the earlier fruit's reading, a newer reading
// started afresh, an older driver without a running curve.
#include "studio/app/LiveCurveDrawing.h"
#include "tests/studio/app/MainFormFakes.h"

#include <gtest/gtest.h>

namespace qlx::studio::test {
namespace {

// Sample i has deflection 0.01·i and force 0.1·i, so later calls continue the numbering and every
// point is distinct; for example, Samples(30, 2) gives (0.30, 3.0) and (0.31, 3.1).
TDataPoints Samples(int AFirst, int ACount)
{
    TDataPoints samples;
    for (int i = AFirst; i < AFirst + ACount; ++i)
        samples.push_back({0.01f * float(i), 0.1f * float(i)});
    return samples;
}

// Turns samples into the (deflection, force) pairs the fake chart records, widening float to
// double, so a drawn series can be compared with the driver's samples.
std::vector<std::pair<double, double>> Drawn(const TDataPoints& ASamples)
{
    std::vector<std::pair<double, double>> points;
    for (const TDataPoint& sample : ASamples)
        points.emplace_back(sample.Deflection, sample.Force);
    return points;
}

class LiveCurveDrawingTest : public ::testing::Test {
protected:
    // Series 1 holds the last fruit's curve and series 2 its regression line, with legend entry 1
    // shown. The fake driver already holds a 30-sample reading from that fruit, which must not be
    // drawn.
    void SetUp() override
    {
        // The last fruit in the chart, with a regression line in the legend.
        chart.at(1).AddXY(5, 5);
        chart.at(2).AddXY(1, 1);
        chart.legend.at(1) = {true, "Slope"};
        qlx.beginLiveReading(); // the last fruit's reading
        qlx.liveSamples = Samples(0, 30);
    }
    // Appends ACount new samples numbered on from the current end, as if the driver had received
    // them between ticks.
    void arrive(int ACount)
    {
        const TDataPoints more = Samples(int(qlx.liveSamples.size()), ACount);
        qlx.liveSamples.insert(qlx.liveSamples.end(), more.begin(), more.end());
    }

    FakeQLX qlx;
    FakeMeasurementChart chart;
    // live is declared after qlx and chart, so both exist when it is built with references to
    // them.
    TLiveCurveDrawing live{qlx, chart};
};

TEST_F(LiveCurveDrawingTest, EachSampleIsDrawnOnceInOrderAndTheLastFruitStaysUntilTheFirst)
{
    live.Start();
    EXPECT_TRUE(live.LiveCurveTimer.isActive());
    EXPECT_EQ(live.LiveCurveTimer.interval(), 40) << "25 pictures a second at most";
    live.LiveCurveTimerTimer();
    // Samples added to the reading that was running at Start still belong to the earlier fruit, so
    // this tick leaves the chart alone.
    arrive(5);
    live.LiveCurveTimerTimer();
    EXPECT_FALSE(live.Drawn()) << "the earlier fruit's reading is not this fruit's";
    EXPECT_EQ(chart.at(1).points.size(), 1u);
    EXPECT_EQ(chart.at(2).points.size(), 1u);

    qlx.beginLiveReading();
    live.LiveCurveTimerTimer();
    EXPECT_FALSE(live.Drawn()) << "no sample yet: the last fruit stays";
    // The steps add 131 samples in all. The zero step ticks without new samples, so the driver is
    // asked for samples only on the other four ticks.
    const int steps[] = {1, 0, 7, 120, 3};
    for (int step : steps) {
        arrive(step);
        live.LiveCurveTimerTimer();
    }
    EXPECT_TRUE(live.Drawn());
    EXPECT_EQ(live.SamplesDrawn(), 131);
    EXPECT_EQ(chart.at(1).points, Drawn(qlx.liveSamples));
    // The chart is cleared once, at the first tick that draws; later ticks only append, so the
    // points match the samples in order, none repeated.
    EXPECT_EQ(chart.at(1).clears, 1);
    EXPECT_TRUE(chart.at(2).points.empty()) << "the last fruit's regression line is gone";
    EXPECT_FALSE(chart.legend.at(1).first);
    EXPECT_EQ(qlx.calls("GetLiveSamples"), 4) << "asked only when samples came";

    // Stop makes the timer inactive, and samples arriving afterwards do not start it again.
    live.Stop();
    arrive(10);
    EXPECT_FALSE(live.LiveCurveTimer.isActive());
}

TEST_F(LiveCurveDrawingTest, ANewerReadingStartsTheCurveAfresh)
{
    live.Start();
    qlx.beginLiveReading();
    arrive(20);
    live.LiveCurveTimerTimer();
    // The newer reading replaces the samples, so the chart is cleared a second time and only that
    // reading's 4 samples remain; the count starts again rather than going on from 20.
    qlx.beginLiveReading(); // the instrument measured again
    arrive(4);
    live.LiveCurveTimerTimer();
    EXPECT_EQ(chart.at(1).points, Drawn(qlx.liveSamples));
    EXPECT_EQ(chart.at(1).clears, 2);
    EXPECT_EQ(live.SamplesDrawn(), 4);
}

TEST_F(LiveCurveDrawingTest, AReadingThatEndsBetweenCountAndCopyIsPickedUpAtTheNextTick)
{
    live.Start();
    qlx.beginLiveReading();
    arrive(10);
    live.LiveCurveTimerTimer();
    // The count belongs to the reading that the copy no longer finds.
    bool begun = false;
    // The hook fires just before the first GetLiveSamples call of the next tick, after that tick
    // has seen 15 samples, and starts a newer reading of 3. That tick draws nothing new, which
    // leaves 10, and the following tick draws the newer reading from its start.
    qlx.beforeCall = [&](const std::string& operation) {
        if (operation == "GetLiveSamples" && !begun) {
            begun = true;
            qlx.beginLiveReading();
            arrive(3);
        }
    };
    arrive(5);
    live.LiveCurveTimerTimer();
    EXPECT_EQ(live.SamplesDrawn(), 10);
    live.LiveCurveTimerTimer();
    EXPECT_EQ(chart.at(1).points, Drawn(qlx.liveSamples));
}

TEST_F(LiveCurveDrawingTest, ADriverWithoutARunningCurveLeavesTheChartAlone)
{
    // A sequence of -1 marks a driver without a running curve: the tick neither draws nor asks for
    // samples, and the last fruit's point stays.
    qlx.liveSequence = -1;
    live.Start();
    live.LiveCurveTimerTimer();
    EXPECT_FALSE(live.Drawn());
    EXPECT_EQ(chart.at(1).points.size(), 1u);
    EXPECT_EQ(qlx.calls("GetLiveSamples"), 0);
}

} // namespace
} // namespace qlx::studio::test
