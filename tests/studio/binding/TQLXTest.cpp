// The binding's operations against the stand-in library, loaded as the
// program loads the driver.
#include "studio/binding/UQLX.h"
#include "tests/studio/binding/StandIn.h"

#include <gtest/gtest.h>
#include <functional>
#include <limits>

namespace qlx::studio::test {
namespace {

class TQLXTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLXLibrary().LoadFrom(StandIn::CompletePath());
        ASSERT_EQ(QLXLibrary().LibraryLoadState(), lsLoaded);
        standIn.Reset();
    }
    void TearDown() override { QLXLibrary().Unload(); }

    // A second handle on the same library, used to read its counters and script its answers.
    StandIn standIn{StandIn::CompletePath()};
};

TEST_F(TQLXTest, InitAndQuitCallTheDriverOnceEach)
{
    {
        TQLX qlx;
        qlx.Quit();
        EXPECT_EQ(standIn.Calls("QLXQuit"), 0) << "Quit before Init";
        qlx.Init();
        qlx.Init();
        EXPECT_EQ(standIn.Calls("QLXInit"), 1);
        EXPECT_TRUE(qlx.Initialized());
    }
    EXPECT_EQ(standIn.Calls("QLXQuit"), 1) << "destroying an initialised binding quits";

    {
        TQLX qlx;
        qlx.Init();
        qlx.Quit();
        qlx.Quit();
        EXPECT_FALSE(qlx.Initialized());
        qlx.Init();
        // The binding keeps its own initialised flag, so repeated Init or Quit calls do nothing.
        // Counting all blocks: Init ran once in the first block and twice here (3). Quit ran from
        // the first destructor and once here, with the second Quit ignored (2); this block's
        // destructor makes it 3.
        EXPECT_EQ(standIn.Calls("QLXInit"), 3);
        EXPECT_EQ(standIn.Calls("QLXQuit"), 2);
    }
    EXPECT_EQ(standIn.Calls("QLXQuit"), 3);

    { TQLX neverInitialised; }
    // A binding that was never initialised does not quit when destroyed.
    EXPECT_EQ(standIn.Calls("QLXQuit"), 3);
}

struct PropertyCase {
    const char* name;
    bool (IQLX::*read)();
    int bit;
};

TEST_F(TQLXTest, EachPropertyReadsItsBitAfresh)
{
    const PropertyCase cases[] = {
        {"Connected", &IQLX::Connected, 3},
        {"Responding", &IQLX::Responding, 7},
        {"ScaleAttached", &IQLX::ScaleAttached, 9},
        {"ProbeAtTopPosition", &IQLX::ProbeAtTopPosition, 5},
        {"ProbeAtBottomPosition", &IQLX::ProbeAtBottomPosition, 6},
        {"FirmnessReadingAvailable", &IQLX::FirmnessReadingAvailable, 1},
        {"SizeReadingAvailable", &IQLX::SizeReadingAvailable, 2},
        {"MassReadingAvailable", &IQLX::MassReadingAvailable, 8},
    };
    TQLX qlx;
    for (const PropertyCase& c : cases) {
        standIn.Script(0x3FF, 0, 0);
        EXPECT_FALSE((qlx.*c.read)()) << c.name << " before Init (the driver answers -1)";
    }
    qlx.Init();
    for (const PropertyCase& c : cases) {
        const int mask = 1 << (c.bit - 1);
        standIn.Script(mask, 0, 0);
        const int before = standIn.Calls("QLXBitStatus");
        EXPECT_TRUE((qlx.*c.read)()) << c.name;
        EXPECT_EQ(standIn.LastArgument("QLXBitStatus"), c.bit) << c.name;
        // Clearing only this property's bit while all the others stay set shows that it reads that
        // bit alone.
        standIn.Script(0x3FF & ~mask, 0, 0);
        EXPECT_FALSE((qlx.*c.read)()) << c.name << " with every other bit set";
        // Two more QLXBitStatus calls for two reads show that nothing is cached between them.
        EXPECT_EQ(standIn.Calls("QLXBitStatus"), before + 2) << c.name << " is not cached";
    }
}

struct OperationCase {
    const char* function;
    std::function<void(TQLX&)> call;
};

TEST_F(TQLXTest, EachOperationCallsItsFunction)
{
    const OperationCase cases[] = {
        {"QLXSetup", [](TQLX& q) { q.Setup(); }},
        {"QLXBack", [](TQLX& q) { q.Back(); }},
        {"QLXDoFirmnessReading", [](TQLX& q) { q.DoFirmnessReading(); }},
        {"QLXDoFirmnessAndMass", [](TQLX& q) { q.DoFirmnessAndMass(); }},
        {"QLXDoAutoFirmnessReading", [](TQLX& q) { q.DoAutoFirmnessReading(); }},
        {"QLXDoMassReading", [](TQLX& q) { q.DoMassReading(); }},
        {"QLXCancel", [](TQLX& q) { q.Cancel(); }},
        {"QLXCancelMass", [](TQLX& q) { q.CancelMass(); }},
        {"QLXReadMaxFirmness", [](TQLX& q) { EXPECT_EQ(q.ReadMaxFirmness(), 2.5f); }},
        {"QLXReadLastFirmness", [](TQLX& q) { EXPECT_EQ(q.ReadLastFirmness(), 3.5f); }},
        {"QLXReadSize", [](TQLX& q) { EXPECT_EQ(q.ReadSize(), 4.5f); }},
        {"QLXReadMass", [](TQLX& q) { EXPECT_EQ(q.ReadMass(), 5.5f); }},
        {"QLXStatus", [](TQLX& q) { EXPECT_EQ(q.GetStatus(), 0x45); }},
        {"QLXBitStatus", [](TQLX& q) { EXPECT_EQ(q.GetBitStatus(3), 1); }},
    };
    TQLX qlx;
    qlx.Init();
    standIn.Script(0x45, 0, 0, 2.5f);
    for (const OperationCase& c : cases) {
        const int before = standIn.Calls(c.function);
        c.call(qlx);
        EXPECT_EQ(standIn.Calls(c.function), before + 1) << c.function;
    }
    // Only the functions named: the energy, speed, distance and zero-scale
    // entries are bound but no operation calls them.
    for (const char* unused : {"QLXReadEnergy", "QLXMeasureSpeed", "QLXMeasureDistance", "QLXZeroScale"})
        EXPECT_EQ(standIn.Calls(unused), 0) << unused;
}

TEST_F(TQLXTest, TheResolutionPassesAsItsOrdinal)
{
    TQLX qlx;
    for (const auto& [resolution, ordinal] : {std::pair{dr05, 0}, std::pair{dr01, 1}, std::pair{dr001, 2}}) {
        qlx.GetDatapointsCount(resolution);
        EXPECT_EQ(standIn.LastArgument("QLXGetCoordCnt"), ordinal);
        qlx.GetDatapoints(resolution);
        EXPECT_EQ(standIn.LastArgument("QLXGetCoordCnt"), ordinal);
    }
}

struct DatapointsCase {
    const char* name;
    int rows;
    int copied;
    int expectedPoints;
    bool copies; // QLXGetGraphCoord is called, with a size of rows + 1
};

TEST_F(TQLXTest, GetDatapoints)
{
    // The copy happens only for a positive row count, and its size is rows + 1, so five rows give
    // 6. A copy answer of 0 or less yields no points, and an answer of 40 is kept to the table's 5
    // rows. Counts of -1 and int's maximum skip the copy entirely.
    const DatapointsCase cases[] = {
        {"no curve yet", 0, 0, 0, false},
        {"uninitialised driver", -1, 0, 0, false},
        {"a count the size cannot exceed", std::numeric_limits<int>::max(), 0, 0, false},
        {"five rows", 5, 5, 5, true},
        {"one row", 1, 1, 1, true},
        {"the copy fails", 5, 0, 0, true},
        {"the copy refuses the buffer", 5, -1, 0, true},
        {"a copy claiming more rows than the table has", 5, 40, 5, true},
    };
    TQLX qlx;
    for (const DatapointsCase& c : cases) {
        standIn.Reset();
        standIn.Script(0, c.rows, c.copied);
        const TDataPoints points = qlx.GetDatapoints(dr01);
        ASSERT_EQ(int(points.size()), c.expectedPoints) << c.name;
        EXPECT_EQ(standIn.Calls("QLXGetGraphCoord"), c.copies ? 1 : 0) << c.name;
        if (c.copies) {
            EXPECT_EQ(standIn.LastArgument("QLXGetGraphCoord"), c.rows + 1) << c.name;
        }
        // Row i of the stand-in's table lies at 0.5 i mm and i kg.
        for (int i = 0; i < int(points.size()); ++i) {
            EXPECT_EQ(points[std::size_t(i)].Deflection, 0.5f * float(i)) << c.name << " point " << i;
            EXPECT_EQ(points[std::size_t(i)].Force, float(i)) << c.name << " point " << i;
        }
    }
}

TEST_F(TQLXTest, ALibraryWithoutTheRunningCurveOrTheInstrumentVersionLoadsAndHasNone)
{
    EXPECT_EQ(QLXLibrary().Functions().QLXLiveSampleCount, nullptr) << "the stand-in is an older library";
    EXPECT_EQ(QLXLibrary().Functions().QLXInstrumentVersion, nullptr);
    TQLX qlx;
    int sequence = 7;
    // Without the entry, LiveSampleCount answers -1 and resets the sequence to 0.
    EXPECT_EQ(qlx.LiveSampleCount(sequence), -1);
    EXPECT_EQ(sequence, 0);
    TDataPoints samples;
    // GetLiveSamples also answers -1 and adds nothing to the list.
    EXPECT_EQ(qlx.GetLiveSamples(1, 0, 10, samples), -1);
    EXPECT_TRUE(samples.empty());
    EXPECT_FALSE(qlx.InstrumentVersion().Known());
}

} // namespace
} // namespace qlx::studio::test
