// The binding and the connection watcher with the driver library of the
// build, loaded at run time, against qlx-sim on a pseudo-terminal.
#include "studio/binding/UQLX.h"
#include "studio/binding/UQLXWatcherThread.h"
#include "studio/binding/UiThreadHandOver.h"
#include "tests/studio/support/SimulatedInstrument.h"

#include <gtest/gtest.h>
#include <cmath>

namespace qlx::studio::test {
namespace {

class RealLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 2/15 mm (4 steps of 1/30 mm) and 0.2 kg a sample: the curve runs
        // from 0 mm, 0.22 kg at the trigger to 10 mm, 15.22 kg, and its
        // second-to-last point (9.867 mm) lies on no step of the tables.
        ASSERT_TRUE(WriteLinearFruit(instrument.FilePath("fruit.csv"), 77, 4));
        ASSERT_TRUE(instrument.Start({"--csv", instrument.FilePath("fruit.csv"), "--step-ratio", "3000"}))
            << instrument.Error().toStdString();
        QLXLibrary().LoadFrom(QStringLiteral(QLX_DLL_PATH));
        ASSERT_EQ(QLXLibrary().LibraryLoadState(), lsLoaded) << QLXLibrary().LoadError().toStdString();
    }
    // The library stays loaded: it keeps its application-wide objects for
    // the rest of the program, as the workbench unloads it only at its end.

    SimulatedInstrument instrument;
};

struct ResolutionCase {
    TDisplacementResolution resolution;
    double step;
    int rows;
};

TEST_F(RealLibraryTest, ReadingThroughTheBinding)
{
    TQLX qlx;
    EXPECT_FALSE(qlx.Connected());
    EXPECT_FALSE(qlx.Responding());
    EXPECT_EQ(qlx.GetStatus(), -1);
    EXPECT_TRUE(qlx.GetDatapoints(dr01).empty());

    qlx.Init();
    qlx.Init();
    ASSERT_TRUE(ProcessEventsUntil([&] { return qlx.Responding(); })) << "the instrument did not respond";
    EXPECT_TRUE(qlx.Connected());
    EXPECT_TRUE(qlx.ScaleAttached()) << "qlx-sim's default model has a scale";
    EXPECT_FALSE(qlx.FirmnessReadingAvailable());
    EXPECT_TRUE(qlx.GetDatapoints(dr01).empty()) << "no curve yet";

    qlx.DoFirmnessReading();
    ASSERT_TRUE(ProcessEventsUntil([&] { return qlx.FirmnessReadingAvailable(); })) << "no reading arrived";
    // Rows at every step up to the second-to-last point and one beyond it.
    const ResolutionCase cases[] = {{dr05, 0.5, 21}, {dr01, 0.1, 100}, {dr001, 0.01, 988}};
    for (const ResolutionCase& c : cases) {
        const TDataPoints points = qlx.GetDatapoints(c.resolution);
        ASSERT_EQ(int(points.size()), c.rows) << c.step;
        for (int i = 0; i < c.rows; ++i) {
            const TDataPoint p = points[std::size_t(i)];
            EXPECT_NEAR(p.Deflection, i * c.step, 0.006) << c.step << " row " << i;
            EXPECT_NEAR(p.Force, 0.22 + 1.5 * p.Deflection, 0.0015) << c.step << " row " << i;
        }
    }
    EXPECT_TRUE(qlx.FirmnessReadingAvailable()) << "fetching the points does not acknowledge";
    EXPECT_NEAR(qlx.ReadMaxFirmness(), 15.22, 0.001);
    EXPECT_FALSE(qlx.FirmnessReadingAvailable());

    qlx.Quit();
    qlx.Quit();
    EXPECT_FALSE(qlx.Connected());
    // qlx-sim ends when the driver logs out.
    EXPECT_TRUE(instrument.Process().waitForExit(10000));
    EXPECT_TRUE(instrument.CommandsReceived().endsWith("ou"));
    EXPECT_TRUE(instrument.TakeDriverMessages().isEmpty()) << "no sequence message through the binding";
}

TEST_F(RealLibraryTest, TheInstrumentVersionThroughTheBinding)
{
    TQLX qlx;
    EXPECT_FALSE(qlx.InstrumentVersion().Known()) << "before Init";
    qlx.Init();
    ASSERT_TRUE(ProcessEventsUntil([&] { return qlx.InstrumentVersion().Known(); })) << "no version reply";
    const TInstrumentVersion version = qlx.InstrumentVersion();
    EXPECT_EQ(version.ModelText(), "RV-31"); // qlx-sim answers 7.21
    EXPECT_EQ(version.FirmwareText(), "7.21");
    qlx.Quit();
    EXPECT_FALSE(qlx.InstrumentVersion().Known()) << "after Quit";
}

TEST_F(RealLibraryTest, TheRunningCurveThroughTheBinding)
{
    TQLX qlx;
    int sequence = 0;
    EXPECT_EQ(qlx.LiveSampleCount(sequence), -1) << "before Init";
    qlx.Init();
    ASSERT_TRUE(ProcessEventsUntil([&] { return qlx.Responding(); })) << "the instrument did not respond";
    int before = 0;
    qlx.LiveSampleCount(before);

    qlx.DoFirmnessReading();
    ASSERT_TRUE(ProcessEventsUntil([&] { return qlx.FirmnessReadingAvailable(); })) << "no reading arrived";
    const int count = qlx.LiveSampleCount(sequence);
    EXPECT_NE(sequence, before) << "a new reading";
    EXPECT_GE(count, 77) << "every sample of the fruit";
    // In steps of 7, as the workbench reads while the probe moves: the same
    // samples as in one step, each once, in order.
    TDataPoints stepwise;
    for (int got = 0; int(stepwise.size()) < count; ) {
        got = qlx.GetLiveSamples(sequence, int(stepwise.size()), 7, stepwise);
        ASSERT_GT(got, 0);
    }
    TDataPoints whole;
    EXPECT_EQ(qlx.GetLiveSamples(sequence, 0, count + 10, whole), count);
    ASSERT_EQ(stepwise.size(), whole.size());
    for (std::size_t i = 0; i < whole.size(); ++i) {
        EXPECT_EQ(stepwise[i].Deflection, whole[i].Deflection) << i;
        EXPECT_EQ(stepwise[i].Force, whole[i].Force) << i;
        if (i > 0) {
            EXPECT_GT(whole[i].Deflection, whole[i - 1].Deflection) << i;
        }
    }
    EXPECT_NEAR(whole.back().Force, qlx.ReadMaxFirmness(), 0.001) << "the forces are the finished curve's";
    TDataPoints none;
    EXPECT_EQ(qlx.GetLiveSamples(sequence + 1, 0, 10, none), -2) << "not the newest reading";
    qlx.Quit();
    instrument.TakeDriverMessages();
}

TEST_F(RealLibraryTest, TheWatcherSeesTheInstrumentGoAway)
{
    TQLX qlx;
    qlx.Init();
    ASSERT_TRUE(ProcessEventsUntil([&] { return qlx.Responding(); }));

    TUiThreadHandOver handOver;
    int lost = 0;
    int established = 0;
    {
        // A short period, so that the watcher asks while this thread works
        // with the driver as well.
        TQLXWatcherThread watcher(10, qlx);
        watcher.SetOnQLXConnectionLost(handOver.Wrap([&] {
            ++lost;
            EXPECT_FALSE(qlx.Connected());
        }));
        watcher.SetOnQLXConnectionEstablished(handOver.Wrap([&] { ++established; }));
        watcher.ResumeWork();
        ASSERT_TRUE(ProcessEventsUntil([&] { return watcher.QLXConnectionState() == TQLXWatcherThread::csConnected; }));

        qlx.DoFirmnessReading();
        ASSERT_TRUE(ProcessEventsUntil([&] { return qlx.FirmnessReadingAvailable(); }));
        EXPECT_EQ(qlx.GetDatapoints(dr01).size(), 100u);
        qlx.ReadMaxFirmness();

        instrument.SwitchOff();
        ASSERT_TRUE(ProcessEventsUntil([&] { return lost == 1; })) << "the lost link was not reported";
        watcher.Terminate();
        watcher.WaitFor();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(established, 0);
    qlx.Quit();
    instrument.TakeDriverMessages();
}

} // namespace
} // namespace qlx::studio::test
