// The setting controls against qlx-sim over a pseudo-terminal: what the
// arrows send is what the instrument reports on the next re-load.
#include "tests/integration/DriverOnSimulator.h"

#include <gtest/gtest.h>

using namespace qlx;
using namespace qlx::test;
using Button = driver::TQLX32::ArrowButton;

class SimulatorSetupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both the simulator start and the first full settings read must succeed, or the test
        // stops before any click.
        ASSERT_TRUE(line.start({})) << line.error.toStdString();
        ASSERT_TRUE(line.settingsRead());
    }

    DriverOnSimulator line;
};

TEST_F(SimulatorSetupTest, ArrowsChangeTheInstrumentAndReloadShowsIt)
{
    driver::TQLX32& qlx = *line.qlx;
    // There are five clicks, each on a different setting, so five edits are counted. runFor lets
    // the simulator answer before the displays are recorded.
    qlx.TriggerScrollClick(Button::Up);
    qlx.ForwardScrollClick(Button::Down);
    qlx.ReverseScrollClick(Button::Down);
    qlx.MeasureSpeedScrollClick(Button::Down);
    qlx.MeasureDistanceScrollClick(Button::Up);
    line.runFor(100);
    driver::SetupControls& c = qlx.Controls;
    const QStringList shown{c.LoadThres.text, c.MaxVel.text, c.ReverseSpeed.text, c.LoadVelocity.text,
                            c.TestDistance.text};
    EXPECT_EQ(qlx.Edits.ChangedCount, 5);

    // The displays are emptied so that only a fresh reload can fill them with the same values
    // again.
    for (driver::TextControl* display :
         {&c.LoadThres, &c.MaxVel, &c.ReverseSpeed, &c.LoadVelocity, &c.TestDistance})
        display->text.clear();
    // With InstrumentResponding cleared, the wait below ends only on the reload's reply. The
    // reload button stays disabled until then.
    qlx.Status.InstrumentResponding = false;
    qlx.TransparentButton2Click();
    EXPECT_FALSE(c.TransparentButton2.enabled);
    ASSERT_TRUE(line.runUntil([&] { return qlx.Status.InstrumentResponding.load(); }));
    EXPECT_EQ((QStringList{c.LoadThres.text, c.MaxVel.text, c.ReverseSpeed.text, c.LoadVelocity.text,
                           c.TestDistance.text}),
              shown);
    EXPECT_TRUE(c.TransparentButton2.enabled);

    qlx.TransparentButton3Click(); // save: the instrument reports its progress to the end
    EXPECT_TRUE(qlx.Edits.FSavingSettings);
    // Saving ends when the driver clears FSavingSettings. That also re-enables the save button and
    // clears UnsavedChanges, and no message may be shown meanwhile.
    ASSERT_TRUE(line.runUntil([&] { return !qlx.Edits.FSavingSettings; }));
    EXPECT_TRUE(c.TransparentButton3.enabled);
    EXPECT_FALSE(qlx.Edits.UnsavedChanges);
    EXPECT_EQ(line.messages->count(), 0);
}
