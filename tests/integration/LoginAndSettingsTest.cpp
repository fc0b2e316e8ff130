// Login and settings read between the driver and qlx-sim over a pseudo-terminal.

#include "tests/integration/DriverOnSimulator.h"

#include <gtest/gtest.h>

namespace qlx::test {
namespace {

// The watchdog's warning must match this text exactly, line breaks included; the silent-instrument
// test compares the shown message with it.
const QString NotRespondingText = "To correct error:\n\n1.  Check serial cable connections.\n"
                                  "2.  Check if a valid port has been selected.\n"
                                  "3.  Is the QLX swithed on? - allow 5 sec to initialise";

// One instrument model per case: model goes to --model, versionText is what the driver must report
// and list first in Memo1, and scale and newGeneration are the flags it must derive for that
// model.
struct ModelCase {
    const char* model;
    const char* versionText;
    bool scale;
    bool newGeneration;
};

// Names the case in test output instead of its bytes.
void PrintTo(const ModelCase& c, std::ostream* out) { *out << c.model; }

class LoginAndSettings : public ::testing::TestWithParam<ModelCase> {};

// The controls are expected to hold the simulator's default settings, the same for all three
// models; only the identity checks depend on the case.
TEST_P(LoginAndSettings, FillsTheSetupStateAndIdentifiesTheInstrument)
{
    const ModelCase& c = GetParam();
    DriverOnSimulator line;
    ASSERT_TRUE(line.start({"--model", c.model})) << line.error.toStdString();
    ASSERT_TRUE(line.settingsRead());
    auto& qlx = *line.qlx;

    // The whole exchange, in order: login, every query up to the version, then
    // "A" and, on its reply, "?I". "?y" comes after the instrument's own "y" reply.
    ASSERT_TRUE(line.runUntil([&] { return line.bytesFromDriver().endsWith("A?I"); }));
    // The whole string is compared, not just its ending, so an extra, missing or reordered query
    // fails even when the read still completes.
    EXPECT_EQ(line.bytesFromDriver(), "o 70836u?E?M?T?m?n?q?p?g?H?F?R?y?VA?I");

    EXPECT_TRUE(qlx.Link.FLoggedIn);
    EXPECT_TRUE(qlx.ReadBack.FSettingsRead);
    EXPECT_EQ(qlx.Controls.TestMass.text, "1000");
    EXPECT_EQ(qlx.Controls.MaxLoad.text, "14000");
    EXPECT_EQ(qlx.Controls.LoadThres.text, "50");
    EXPECT_EQ(qlx.Controls.MaxVel.text, "20");
    EXPECT_EQ(qlx.Controls.LoadVelocity.text, "10");
    EXPECT_EQ(qlx.Controls.TestDistance.text, "10.0");
    EXPECT_EQ(qlx.Controls.MaxDis.text, "100");
    EXPECT_EQ(qlx.Controls.gradien.text, "1.00");
    EXPECT_EQ(qlx.Controls.massratio.text, "1000");
    EXPECT_EQ(qlx.Controls.clkfrequency.text, "2000");
    EXPECT_EQ(qlx.Controls.stepratio.text, "5000");
    EXPECT_EQ(qlx.Controls.ReverseSpeed.text, "30");
    EXPECT_FALSE(qlx.Controls.Gauge1.visible);
    EXPECT_FALSE(qlx.Scheduler.LinkWatch);

    // 7.21 and 8.42 must come out with a scale and as new generation, 5.2 with neither; the scale
    // group's visibility follows the scale flag.
    EXPECT_EQ(qlx.ReadBack.VersionText, c.versionText);
    EXPECT_EQ(qlx.Status.FHasScale.load(), c.scale);
    EXPECT_EQ(qlx.ReadBack.NewGeneration, c.newGeneration);
    EXPECT_EQ(qlx.Controls.ScaleGroup.visible, c.scale);

    // Link open, probe at the top (the status reply after the login), responding, scale.
    EXPECT_EQ(qlx.StatusWord(), 4 | 16 | 64 | (c.scale ? 256 : 0));
    // The status word expected above is 4+16+64+256 = 340 for the scale models and 84 for 5.2; the
    // green lamp must be lit in both cases.
    EXPECT_TRUE(qlx.Lamps.StatusLampGreen);

    // Memo1 fills after the read, so it is waited for before its first line is checked.
    ASSERT_TRUE(line.runUntil([&] { return qlx.Controls.Memo1.lines.size() == 3; }));
    EXPECT_EQ(qlx.Controls.Memo1.lines.front(), c.versionText);

    // The read is over: the watchdog no longer counts.
    for (int tick = 0; tick < 100; ++tick)
        qlx.Timer2Timer();
    // A hundred ticks is nearly twice the 55 that close a silent link, so an open port and no
    // message show the watchdog has stopped counting.
    EXPECT_TRUE(qlx.SerialPortOpen());
    EXPECT_EQ(line.messages->count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Models, LoginAndSettings,
                         ::testing::Values(ModelCase{"7.21", "QLX version: 7.21, RV-31", true, true},
                                           ModelCase{"5.2", "QLX version: 5.2, RV-36", false, false},
                                           ModelCase{"8.42", "QLX version: 8.42, RV-47", true, true}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so "7.21"
                             // becomes "model_7_21".
                             std::string name = info.param.model;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return "model_" + name;
                         });

// With --after-r V and --answer-i none, the sent bytes go from ?R straight to A?I: neither ?y nor
// ?V is sent, ReverseSpeed stays empty and no message is shown.
TEST(LoginAndSettingsOpenPoints, VersionRightAfterTheStepRatioEndsTheReadWithoutReverseSpeed)
{
    DriverOnSimulator line;
    ASSERT_TRUE(line.start({"--after-r", "V", "--answer-i", "none"})) << line.error.toStdString();
    ASSERT_TRUE(line.settingsRead());
    ASSERT_TRUE(line.runUntil([&] { return line.bytesFromDriver().endsWith("A?I"); }));
    EXPECT_EQ(line.bytesFromDriver(), "o 70836u?E?M?T?m?n?q?p?g?H?F?RA?I");
    EXPECT_TRUE(line.qlx->Controls.ReverseSpeed.text.isEmpty());
    EXPECT_EQ(line.messages->count(), 0);
}

// Nothing follows the step ratio, so the read cannot finish; stepratio reaching 5000 shows the
// read got that far before the watchdog is ticked to its end.
TEST(LoginAndSettingsOpenPoints, NothingAfterTheStepRatioLeavesTheWatchdogToFire)
{
    DriverOnSimulator line;
    ASSERT_TRUE(line.start({"--after-r", "none"})) << line.error.toStdString();
    ASSERT_TRUE(line.runUntil([&] { return line.qlx->Controls.stepratio.text == "5000"; }));
    line.tickUntilPortClosed();
    EXPECT_FALSE(line.qlx->SerialPortOpen());
    EXPECT_FALSE(line.qlx->Status.InstrumentResponding);
    ASSERT_EQ(line.messages->count(), 1);
    EXPECT_EQ(line.messages->shown().front().caption, "QLX Not Responding");
}

// The setting commands are sent, then a fresh read must report them: 150 sent with q comes back as
// "15.0", the other values as sent.
TEST(LoginAndSettings, SettingCommandsChangeWhatTheNextReadReports)
{
    DriverOnSimulator line;
    ASSERT_TRUE(line.start({})) << line.error.toStdString();
    ASSERT_TRUE(line.settingsRead());
    auto& qlx = *line.qlx;
    qlx.SendCommand("o120T");
    qlx.SendCommand("o");
    qlx.SendCommand("12m");
    qlx.SendCommand("o25y");
    qlx.SendCommand("8n");
    qlx.SendCommand("o150q");
    qlx.SendCommand("o2000E");
    // The pause lets the simulator take all seven commands before RefreshSettings queries it
    // again.
    line.runFor(100);

    // The re-load: a fresh settings read.
    qlx.RefreshSettings();
    // ?y is the last settings query, so ReverseSpeed reaching 25 is waited for before the other
    // fields are checked.
    ASSERT_TRUE(line.runUntil([&] { return qlx.Controls.ReverseSpeed.text == "25"; }));
    EXPECT_EQ(qlx.Controls.LoadThres.text, "120");
    EXPECT_EQ(qlx.Controls.MaxVel.text, "12");
    EXPECT_EQ(qlx.Controls.LoadVelocity.text, "8");
    EXPECT_EQ(qlx.Controls.TestDistance.text, "15.0");
    EXPECT_EQ(qlx.Controls.TestMass.text, "2000");
    EXPECT_EQ(line.messages->count(), 0);
}

// The test puts the driver in the state of a save in progress; the reply to Q must clear the flag,
// hide Gauge1 with a maximum of 11 and enable both buttons again.
TEST(LoginAndSettings, SaveOnTheInstrumentReportsItsProgress)
{
    DriverOnSimulator line;
    ASSERT_TRUE(line.start({})) << line.error.toStdString();
    ASSERT_TRUE(line.settingsRead());
    auto& qlx = *line.qlx;
    qlx.Edits.FSavingSettings = true;
    qlx.Controls.TransparentButton2.enabled = qlx.Controls.TransparentButton3.enabled = false;
    qlx.SendCommand("Q");
    ASSERT_TRUE(line.runUntil([&] { return !qlx.Edits.FSavingSettings; }));
    EXPECT_FALSE(qlx.Controls.Gauge1.visible);
    EXPECT_EQ(qlx.Controls.Gauge1.maxValue, 11);
    EXPECT_TRUE(qlx.Controls.TransparentButton2.enabled);
    EXPECT_TRUE(qlx.Controls.TransparentButton3.enabled);
    EXPECT_EQ(line.messages->count(), 0);
}

class SilentInstrument : public ::testing::TestWithParam<const char*> {};

// The watchdog counts 11 periods of 5 ticks; the test ticks it by hand.
TEST_P(SilentInstrument, WatchdogClosesThePortAndWarnsOnce)
{
    DriverOnSimulator line;
    ASSERT_TRUE(line.start({"--fault", GetParam()})) << line.error.toStdString();
    line.runFor(300); // time for an acknowledgement that does not come
    EXPECT_FALSE(line.qlx->Link.FLoggedIn);

    // 11 periods of 5 ticks make 55; the count is accepted from 50 to 56.
    const int ticks = line.tickUntilPortClosed();
    EXPECT_GE(ticks, 50);
    EXPECT_LE(ticks, 56);
    EXPECT_FALSE(line.qlx->SerialPortOpen());
    // Closing on the watchdog also clears the stored port name and bit 4 of the status word.
    EXPECT_TRUE(line.qlx->Link.Config.portName().isEmpty());
    EXPECT_EQ(line.qlx->StatusWord() & 4, 0);

    // A hundred more ticks after the close must not raise a second warning; runFor then lets any
    // pending message be shown before counting.
    for (int tick = 0; tick < 100; ++tick)
        line.qlx->Timer2Timer();
    line.runFor(100);
    ASSERT_EQ(line.messages->count(), 1);
    const UserMessage shown = line.messages->shown().front();
    EXPECT_EQ(shown.caption, "QLX Not Responding");
    EXPECT_EQ(shown.text, NotRespondingText);
    EXPECT_EQ(shown.icon, MessageIcon::Exclamation);
}

INSTANTIATE_TEST_SUITE_P(Faults, SilentInstrument, ::testing::Values("silence", "no-login"),
                         [](const auto& info) {
                             // "no-login" becomes "no_login", since '-' is not allowed in test
                             // names.
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
} // namespace qlx::test
