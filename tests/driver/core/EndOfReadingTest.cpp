/*
 * Drives whole readings through the fake serial link into a logged-in driver with step ratio 100
 * and firmness ratio 1000. "i#" opens a reading, each "force,deflection l#" adds a sample, and
 * "nS#" ends the reading with trigger deflection n. The tests check the curve on the graph object,
 * the result fields, status-word bit 1 and the emptied sample buffer against values worked by
 * hand. They also cover readings that give no curve, the sample limit, samples without a comma,
 * forces of zero or less, and the bottom limit.
 */
#include "driver/protocol/NumberText.h"
#include "tests/driver/core/DriverFixture.h"

using namespace qlx;
using namespace qlx::test;

namespace {
// Raw force 1000 is 1 kg and one raw deflection unit 1 mm with these ratios.
const std::vector<std::pair<double, double>> Reading{
    {100, 0}, {200, 1}, {300, 2}, {1000, 3}, {2000, 4}, {3000, 5}, {2500, 6}, {2600, 7}};
} // namespace

class EndOfReadingTest : public DriverFixture {
protected:
    void SetUp() override { startLoggedIn("100", "1000"); }
};

TEST_F(EndOfReadingTest, ACompleteReadingComputedByHand)
{
    deliverSamples(Reading);
    serial->deliver("5S#");

    // Trigger at sample 5, curve from sample 2: deflections -3..2 mm.
    ASSERT_EQ(graph.PointCount(), 6);
    EXPECT_EQ(graph.XData, (std::vector<double>{-3, -2, -1, 0, 1, 2}));
    EXPECT_EQ(graph.YData, (std::vector<double>{0.3, 1.0, 2.0, 3.0, 2.5, 2.6}));
    // The cursor and the 3.0 kg maximum both fall on curve index 3.
    EXPECT_EQ(qlx->Results.FCursorStart, 3);
    EXPECT_EQ(qlx->Results.FMaxIndex, 3);
    // Energy: steps of 1 mm times 1 + 2 + 3 + 2.5 + 2.6 kg, in joule.
    EXPECT_NEAR(qlx->Results.FEnergy, 11.1 * 0.001 * 9.81, 1e-6);
    EXPECT_FLOAT_EQ(qlx->Results.FLastFirmness, 2.6f);
    EXPECT_EQ(qlx->Controls.StatusBar1.panels[0], "3.000 kg");
    // 11.1 × 0.00981 = 0.108891 J, shown as 0.109.
    EXPECT_EQ(graph.Label3.text, "Energy = 0.109 Joule");
    // Both labels agree with the cursor point, 3.0 kg at 0 mm.
    EXPECT_EQ(graph.Label1.text, "3.00");
    EXPECT_EQ(graph.Label2.text, "0.000");
    // The spinner covers indexes 0 to 5 of the six points and stands on the cursor.
    EXPECT_EQ(graph.UpDown1.max, 5);
    EXPECT_EQ(graph.UpDown1.position, 3);
    EXPECT_DOUBLE_EQ(graph.XMin, -3.0);
    EXPECT_DOUBLE_EQ(graph.XMax, 2.0);
    // The force axis tops out above the 3 kg maximum; a 12 kg maximum gives 20 in the equal-maxima
    // test.
    EXPECT_DOUBLE_EQ(graph.YMax, 5.0);
    EXPECT_TRUE(graph.xy.enabled && graph.y.enabled && graph.SpeedButton1.enabled && graph.SpeedButton2.enabled);
    EXPECT_TRUE(qlx->Results.FGraphReady);
    EXPECT_EQ(qlx->StatusWord() & 1, 1);
    EXPECT_EQ(qlx->Reading.SampleCount, 0);
    EXPECT_EQ(messages->count(), 0);
}

TEST_F(EndOfReadingTest, TriggerPositionsAndTheCurveStart)
{
    struct Case {
        int trigger;
        int expectedBegin;
        short cursorStart;
        int points;
    };
    // Raw deflections 0, 10, ..., 200: trigger 95 reaches sample 10.
    const Case cases[] = {{95, 7, 3, 14}, {0, 0, 0, 21}, {15, 0, 2, 21}, {200, 17, 3, 4}};
    for (const Case& c : cases) {
        std::vector<std::pair<double, double>> samples;
        for (int i = 0; i <= 20; ++i)
            samples.emplace_back(100 + i, 10 * i);
        deliverSamples(samples);
        serial->deliver(QByteArray::number(c.trigger) + "S#");
        EXPECT_EQ(graph.PointCount(), c.points) << c.trigger;
        EXPECT_EQ(qlx->Results.FCursorStart, c.cursorStart) << c.trigger;
        // x is 0 at the cursor, so deflections count from the trigger sample; the first force is
        // raw 100 + begin, divided by 1000.
        EXPECT_DOUBLE_EQ(graph.XData[std::size_t(c.cursorStart)], 0.0) << c.trigger;
        EXPECT_DOUBLE_EQ(graph.YData[0], (100 + c.expectedBegin) * 0.001) << c.trigger;
    }
}

TEST_F(EndOfReadingTest, EnergyCountsFromTheThirdSampleAndFromTheCurveStart)
{
    // Sample j lies j mm below sample j-1 and presses with j+1 kg, so its
    // term is j(j+1): 2, 6, 12, 20, 30, 42, 56. The first two samples of a
    // reading add nothing, nor does the curve's first sample.
    const std::vector<std::pair<double, double>> samples{
        {1000, 0}, {2000, 1}, {3000, 3}, {4000, 6}, {5000, 10}, {6000, 15}, {7000, 21}, {8000, 28}};
    struct Case {
        int triggerIndex;
        int termSum; // in mm·kg
    };
    // From sample 3 on, the terms are 12 + 20 + 30 + 42 + 56 = 160 while the curve starts at
    // sample 2 or earlier (trigger index up to 5). Index 6 starts the curve at sample 3 and drops
    // its 12 (148); index 7 starts it at sample 4 and also drops 20 (128).
    const Case cases[] = {{0, 160}, {1, 160}, {2, 160}, {3, 160}, {4, 160}, {5, 160}, {6, 148}, {7, 128}};
    for (const Case& c : cases) {
        deliverSamples(samples);
        // The trigger is that sample's own raw deflection, so it is reached exactly there.
        serial->deliver(QByteArray::number(samples[std::size_t(c.triggerIndex)].second) + "S#");
        ASSERT_EQ(qlx->StatusWord() & 1, 1) << c.triggerIndex;
        EXPECT_FLOAT_EQ(qlx->Results.FEnergy, float(c.termSum * 0.001 * 9.81)) << c.triggerIndex;
        qlx->Status.FFirmnessReady = false;
    }
}

TEST_F(EndOfReadingTest, EqualMaximaPickTheFirstAndTheAxisFollowsTheForce)
{
    deliverSamples({{1000, 0}, {12000, 1}, {12000, 2}, {500, 3}});
    serial->deliver("0S#");
    // With trigger 0 the curve starts at sample 0, so index 1 is the first of the two 12 kg
    // samples.
    EXPECT_EQ(qlx->Results.FMaxIndex, 1);
    EXPECT_DOUBLE_EQ(graph.YMax, 20.0);
}

TEST_F(EndOfReadingTest, NoSampleReachingTheTriggerGivesNoCurve)
{
    deliverSamples(Reading);
    // The largest raw deflection is 7, so trigger 100 is never reached. The result is one error
    // box, no curve and an emptied buffer.
    serial->deliver("100S#");
    EXPECT_EQ(qlx->StatusWord() & 1, 0);
    EXPECT_FALSE(qlx->Results.FGraphReady);
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->shown()[0].caption, "QLX Error");
    EXPECT_TRUE(messages->shown()[0].text.contains("no sample reached the trigger point"));
    EXPECT_EQ(qlx->Reading.SampleCount, 0);

    serial->deliver("i#5S#"); // a reading without samples
    EXPECT_EQ(qlx->StatusWord() & 1, 0);
}

TEST_F(EndOfReadingTest, RatiosNotReadOrNotNumbersGiveNoCurve)
{
    for (const auto& [step, firmness] : {std::pair<QString, QString>{"", "1000"}, {"100", ""},
                                         {"abc", "1000"}, {"100", "x"}, {"0", "1000"},
                                         // out of range: 10 m per step, 1 t per unit, beyond float
                                         {"0.01", "1000"}, {"100", "1e7"}, {"1e-40", "1000"},
                                         {"1e300", "1000"}, {"100", "1e39"}}) {
        messages->clear();
        // As the settings read leaves them.
        qlx->Settings.stepRatio = driver::realValue(step);
        qlx->Settings.firmnessRatio = driver::realValue(firmness);
        deliverSamples(Reading);
        serial->deliver("3S#");
        EXPECT_EQ(qlx->StatusWord() & 1, 0);
        ASSERT_EQ(messages->count(), 1);
        EXPECT_TRUE(messages->shown()[0].text.contains("the step ratio and the firmness"));
        // No infinity or NaN reaches the graph data.
        for (double f : graph.YData)
            EXPECT_TRUE(std::isfinite(f));
    }
}

TEST_F(EndOfReadingTest, SamplesBeyondTheArraysAreDroppedAndTheReadingStaysUsable)
{
    std::vector<std::pair<double, double>> samples;
    for (int i = 0; i < 4100; ++i)
        samples.emplace_back(1000 + i, i);
    deliverSamples(samples);
    // Samples past the 4000th are dropped without a message. Trigger 10 starts the curve at sample
    // 7, giving 3993 points, and the last kept sample, raw 4999, gives 4.999 kg.
    EXPECT_EQ(qlx->Reading.SampleCount, 4000);
    serial->deliver("10S#");
    EXPECT_EQ(qlx->StatusWord() & 1, 1);
    EXPECT_EQ(graph.PointCount(), 4000 - 7);
    EXPECT_FLOAT_EQ(qlx->Results.FLastFirmness, 4.999f);
    EXPECT_EQ(messages->count(), 0);
}

TEST_F(EndOfReadingTest, ASampleWithoutCommaIsLeftOutAndReported)
{
    // "300l#" has no comma, so four samples are kept and the reading still gives a curve; one box
    // counts the unread sample.
    serial->deliver("i#100,0l#200,1l#300l#1000,3l#2000,4l#");
    EXPECT_EQ(qlx->Reading.SampleCount, 4);
    serial->deliver("1S#");
    EXPECT_EQ(qlx->StatusWord() & 1, 1);
    ASSERT_EQ(messages->count(), 1);
    EXPECT_TRUE(messages->shown()[0].text.contains("1 samples could not be read"));
}

TEST_F(EndOfReadingTest, ZeroOrNegativeForcesBecomeOneRawUnit)
{
    // Forces of 0 and -5 are stored as 1, while the deflection is kept as it was sent.
    serial->deliver("i#0,12l#-5,13l#");
    EXPECT_DOUBLE_EQ(qlx->Reading.FForce[0], 1.0);
    EXPECT_DOUBLE_EQ(qlx->Reading.FDeflection[0], 12.0);
    EXPECT_DOUBLE_EQ(qlx->Reading.FForce[1], 1.0);
}

TEST_F(EndOfReadingTest, BottomLimitDropsTheSamplesAndRearms)
{
    deliverSamples(Reading);
    serial->written.clear();
    // At the bottom limit the samples so far are dropped and "r" is written.
    serial->deliver("X#");
    EXPECT_EQ(qlx->Reading.SampleCount, 0);
    EXPECT_EQ(serial->takeWritten(), "r");
}
