/*
 * Tests the driver library loader reached through QLXLibrary(), which every test here shares.
 * LoadFrom takes a path, and Load the program's own folder. Both resolve the 22 names of
 * QLXFunctionNames into the TQLXFunctions table in that order, and every entry from the first
 * missing name onward stays empty. Each case compares the load state, the error text and which
 * entries are filled, against FilledUpTo's picture of a table filled up to one gap. TearDown
 * unloads after every test, so each begins with nothing loaded.
 */
#include "studio/binding/QLXLibrary.h"
#include "tests/studio/binding/StandIn.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace qlx::studio::test {
namespace {

// Whether each entry of the table is filled, by the name it is bound to.
std::vector<std::pair<std::string, bool>> Filled(const TQLXFunctions& f)
{
    // This is compared as a whole vector against FilledUpTo, so the order must match
    // QLXFunctionNames entry for entry.
    return {{"QLXInit", f.QLXInit != nullptr},
            {"QLXSetup", f.QLXSetup != nullptr},
            {"QLXStatus", f.QLXStatus != nullptr},
            {"QLXBitStatus", f.QLXBitStatus != nullptr},
            {"QLXBack", f.QLXBack != nullptr},
            {"QLXQuit", f.QLXQuit != nullptr},
            {"QLXCancel", f.QLXCancel != nullptr},
            {"QLXReadMaxFirmness", f.QLXReadMaxFirmness != nullptr},
            {"QLXReadLastFirmness", f.QLXReadLastFirmness != nullptr},
            {"QLXReadEnergy", f.QLXReadEnergy != nullptr},
            {"QLXDoFirmnessReading", f.QLXDoFirmnessReading != nullptr},
            {"QLXDoFirmnessAndMass", f.QLXDoFirmnessAndMass != nullptr},
            {"QLXDoAutoFirmnessReading", f.QLXDoAutoFirmnessReading != nullptr},
            {"QLXMeasureSpeed", f.QLXMeasureSpeed != nullptr},
            {"QLXMeasureDistance", f.QLXMeasureDistance != nullptr},
            {"QLXReadSize", f.QLXReadSize != nullptr},
            {"QLXDoMassReading", f.QLXDoMassReading != nullptr},
            {"QLXCancelMass", f.QLXCancelMass != nullptr},
            {"QLXZeroScale", f.QLXZeroScale != nullptr},
            {"QLXReadMass", f.QLXReadMass != nullptr},
            {"QLXGetCoordCnt", f.QLXGetCoordCnt != nullptr},
            {"QLXGetGraphCoord", f.QLXGetGraphCoord != nullptr}};
}

// The table filled up to (not including) the entry named AFirstEmpty.
std::vector<std::pair<std::string, bool>> FilledUpTo(const char* AFirstEmpty)
{
    std::vector<std::pair<std::string, bool>> expected;
    // Once the named entry is reached, filled stays false for it and every name after it. For
    // "QLXZeroScale" the first 18 are filled and the last 4 are not. An empty AFirstEmpty matches
    // no name, so all are filled, while "QLXInit" leaves all empty.
    bool filled = true;
    for (const char* name : QLXFunctionNames) {
        filled = filled && std::string(name) != AFirstEmpty;
        expected.emplace_back(name, filled);
    }
    return expected;
}

class LoaderTest : public ::testing::Test {
protected:
    // The shared loader outlives each test; unloading returns it to lsNotLoaded, which the next
    // test may expect at its start.
    void TearDown() override { QLXLibrary().Unload(); }
};

TEST_F(LoaderTest, TheNamesAreResolvedInTheirOrder)
{
    const std::vector<std::string> expected{
        "QLXInit", "QLXSetup", "QLXStatus", "QLXBitStatus", "QLXBack", "QLXQuit", "QLXCancel",
        "QLXReadMaxFirmness", "QLXReadLastFirmness", "QLXReadEnergy", "QLXDoFirmnessReading",
        "QLXDoFirmnessAndMass", "QLXDoAutoFirmnessReading", "QLXMeasureSpeed", "QLXMeasureDistance",
        "QLXReadSize", "QLXDoMassReading", "QLXCancelMass", "QLXZeroScale", "QLXReadMass", "QLXGetCoordCnt",
        "QLXGetGraphCoord"};
    // FilledUpTo relies on this order to decide which entries come before a gap, so the order
    // itself is checked.
    EXPECT_EQ(std::vector<std::string>(QLXFunctionNames.begin(), QLXFunctionNames.end()), expected);
}

TEST_F(LoaderTest, TheProgramsOwnFolderComesFirst)
{
    EXPECT_EQ(QLXLibrary().LibraryLoadState(), lsNotLoaded);
    QLXLibrary().Load();
    EXPECT_EQ(QLXLibrary().LibraryLoadState(), lsLoaded) << QLXLibrary().LoadError().toStdString();
    EXPECT_EQ(QLXLibrary().LoadedFileName(), QCoreApplication::applicationDirPath() + "/" + QLXLibraryFileName());
    EXPECT_EQ(Filled(QLXLibrary().Functions()), FilledUpTo(""));

    // The table reaches the stand-in that lies beside the program.
    StandIn standIn(StandIn::CompletePath());
    // Reset clears the counters, so the single call counted below comes from the table's QLXBack
    // alone.
    standIn.Reset();
    QLXLibrary().Functions().QLXBack();
    EXPECT_EQ(standIn.Calls("QLXBack"), 1);
}

struct LoadCase {
    const char* name;
    QString path;
    TLibraryLoadState state;
    const char* firstEmpty; // "" when all are filled
    const char* error;      // nullptr: any text
};

TEST_F(LoaderTest, LoadStates)
{
    const LoadCase cases[] = {
        {"complete", StandIn::CompletePath(), lsLoaded, "", ""},
        {"missing file", StandIn::CompletePath() + ".missing", lsLoadFailed, "QLXInit", nullptr},
        {"no QLXZeroScale", StandIn::IncompletePath(), lsFunctionMissing, "QLXZeroScale",
         "Address of QLXZeroScale not found"},
    };
    for (const LoadCase& c : cases) {
        QLXLibrary().LoadFrom(c.path);
        EXPECT_EQ(QLXLibrary().LibraryLoadState(), c.state) << c.name;
        EXPECT_EQ(Filled(QLXLibrary().Functions()), FilledUpTo(c.firstEmpty)) << c.name;
        if (c.error) {
            EXPECT_EQ(QLXLibrary().LoadError(), c.error) << c.name;
        } else {
            EXPECT_FALSE(QLXLibrary().LoadError().isEmpty()) << c.name;
        }

        // Unload empties every entry, including those a partial load filled.
        QLXLibrary().Unload();
        EXPECT_EQ(QLXLibrary().LibraryLoadState(), lsNotLoaded) << c.name;
        EXPECT_EQ(Filled(QLXLibrary().Functions()), FilledUpTo("QLXInit")) << c.name;
    }
}

TEST_F(LoaderTest, AnIncompleteLibraryStaysLoadedWithTheEntriesBeforeTheGap)
{
    QLXLibrary().LoadFrom(StandIn::IncompletePath());
    ASSERT_EQ(QLXLibrary().LibraryLoadState(), lsFunctionMissing);
    StandIn standIn(StandIn::IncompletePath());
    standIn.Reset();
    QLXLibrary().Functions().QLXCancelMass();
    EXPECT_EQ(standIn.Calls("QLXCancelMass"), 1);
}

} // namespace
} // namespace qlx::studio::test
