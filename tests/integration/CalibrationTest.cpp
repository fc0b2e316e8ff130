// The calibration wizards' logic driven by qlx-sim's progress replies.

#include "driver/state/CalibrationWizards.h"
#include "tests/integration/DriverOnSimulator.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace qlx::test {
namespace {

using namespace driver;

// Each test gets its own simulator and driver, started without extra simulator arguments, and
// waits until the driver has read the instrument's settings before any wizard runs.
class Calibration : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(line.start({})) << line.error.toStdString();
        ASSERT_TRUE(line.settingsRead());
    }

    bool pageBecomes(const WizardState& wizard, driver::WizardPage page)
    {
        // Pumps events until the wizard's active page is the given one; false means runUntil gave
        // up first.
        return line.runUntil([&] { return wizard.activePage == page; });
    }

    DriverOnSimulator line;
};

TEST_F(Calibration, ProbeCalibrationReachesItsLastStepAndSaves)
{
    TQLX32& qlx = *line.qlx;
    TAutoCalibrate wizard(&qlx);
    // The wizard is registered with the driver for the simulator's replies to reach it, and is
    // unregistered before it goes out of scope.
    qlx.Wizards.AutoCalibrate = &wizard;
    wizard.FormShow();
    wizard.SpinEdit1.set(2500);
    wizard.ContinueClick();
    wizard.Step1NextClick(); // the probe is at the top already: nothing to retract
    wizard.Step2NextClick();
    wizard.Step3NextClick();
    ASSERT_TRUE(pageBecomes(wizard, driver::WizardPage::TabSheet4));
    EXPECT_EQ(wizard.ProgressBar1.position, 0);

    wizard.FinishClick();
    EXPECT_TRUE(line.runUntil([&] { return !qlx.Edits.FSavingSettings; }));
    qlx.Wizards.AutoCalibrate = nullptr;

    // The instrument keeps the calibration weight it was sent.
    qlx.Controls.TestMass.text.clear();
    qlx.RefreshSettings();
    EXPECT_TRUE(line.runUntil([&] { return qlx.Controls.TestMass.text == "2500"; }));
    // No message was raised during the whole run.
    EXPECT_EQ(line.messages->count(), 0);
}

TEST_F(Calibration, CheckShowsTheLoadCellReadingOfTheWeight)
{
    TQLX32& qlx = *line.qlx;
    TCheckCalibrate wizard(&qlx);
    qlx.Wizards.CheckCalibrate = &wizard;
    wizard.FormShow();
    wizard.Step1NextClick();
    wizard.Step2NextClick();
    wizard.Label1Click();
    ASSERT_TRUE(line.runUntil([&] { return wizard.Label1.text.endsWith(" gram"); }));
    const auto match = QRegularExpression("^(\\d+) gram$").match(wizard.Label1.text);
    ASSERT_TRUE(match.hasMatch()) << wizard.Label1.text.toStdString();
    EXPECT_NEAR(match.captured(1).toInt(), 1000, 8); // within the check's tolerance

    wizard.Step3NextClick(); // the feed stops
    wizard.FinishClick();
    // A short run lets the stop and finish reach the simulator before the wizard is unregistered;
    // the 500 ms run after it shows whether readings still arrive.
    line.runFor(100);
    qlx.Wizards.CheckCalibrate = nullptr;
    wizard.Label1.text.clear();
    line.runFor(500);
    EXPECT_TRUE(wizard.Label1.text.isEmpty()); // no reading came after the stop
}

TEST_F(Calibration, ScaleCalibrationPassesBothStagesAndRereadsTheVersion)
{
    TQLX32& qlx = *line.qlx;
    TForm4 wizard(&qlx);
    qlx.Wizards.ScaleCalibrate = &wizard;
    wizard.ContinueClick();
    wizard.Stage1OkClick();
    ASSERT_TRUE(pageBecomes(wizard, driver::WizardPage::TabSheet2));
    EXPECT_EQ(wizard.CGauge2.progress, 7);
    // Clearing the version text lets the later check see it read again.
    qlx.ReadBack.VersionText.clear();
    wizard.Step2OkClick();
    ASSERT_TRUE(pageBecomes(wizard, driver::WizardPage::TabSheet3));
    EXPECT_EQ(wizard.CGauge1.progress, 50);
    EXPECT_TRUE(line.runUntil([&] { return qlx.ReadBack.VersionText == "QLX version: 7.21, RV-31"; })); // the "?V"
    wizard.FinishClick();
    EXPECT_TRUE(line.runUntil([&] { return !qlx.Edits.FSavingSettings; }));
    qlx.Wizards.ScaleCalibrate = nullptr;
    EXPECT_EQ(line.messages->count(), 0);
}

TEST_F(Calibration, EfmStepsFollowTheSwitch)
{
    TQLX32& qlx = *line.qlx;
    // The EFM wizard is marked opened and registered before "w" is sent, and both are reset at the
    // end.
    qlx.Wizards.EfmCalibrationOpened = true;
    TForm13 wizard(&qlx);
    qlx.Wizards.EfmCalibrate = &wizard;
    qlx.SendCommand("w");
    ASSERT_TRUE(pageBecomes(wizard, driver::WizardPage::TabSheet4)); // after "W", the simulator's switch pushed by itself
    wizard.OkClick();
    ASSERT_TRUE(pageBecomes(wizard, driver::WizardPage::TabSheet3)); // after "K"
    wizard.ContinueClick();
    EXPECT_TRUE(line.runUntil([&] { return !qlx.Edits.FSavingSettings; }));
    qlx.Wizards.EfmCalibrate = nullptr;
    qlx.Wizards.EfmCalibrationOpened = false;
    EXPECT_EQ(line.messages->count(), 0);
}

} // namespace
} // namespace qlx::test
