/*
 * Drives the setup dialog's handlers on the driver over the fixture's scripted link and reads back
 * the commands each one sends. Arrow and spin buttons must step their setting within its limits,
 * show the new text and send it. The change bookkeeping in Edits is checked, along with saving and
 * reloading, which wait for the instrument's reply, and the question asked on closing with unsaved
 * changes. Closing is also checked for the "A" sent after a motion setting, for writing the config
 * record after a port pick, and for the CannotEdit message chosen by the link's state.
 */
#include "driver/settings/SettingRules.h"
#include "tests/driver/setup/SetupFixture.h"

#include <QDir>

using namespace qlx;
using namespace qlx::test;
using Button = driver::TQLX32::ArrowButton;

class SettingControlsTest : public SetupFixture {};

namespace {

using Q = driver::TQLX32;
using C = driver::SetupControls;
using Setting = std::optional<int> driver::InstrumentSettings::*;

// One table row: `handler` is called on the driver, `setting` is written before and read after,
// and `display` names the control whose text is compared.
struct ArrowCase {
    const char* name;
    void (Q::*handler)(Button);
    Setting setting;
    driver::TextControl C::*display;
    std::optional<int> before; // none: not known yet
    Button button;
    QString after;
    QByteArrayList commands;
    // Set before every row because the speeds bound each other: forward speed never goes below
    // measure speed, and measure speed never goes above forward speed.
    std::optional<int> measureSpeed = 20;
    std::optional<int> forwardSpeed = 30;
};

// The measure distance, in millimetres.
struct DistanceCase {
    const char* name;
    std::optional<double> before; // none: not known yet
    Button button;
    QString after;
    QByteArrayList commands;
};

} // namespace

TEST_F(SettingControlsTest, ArrowsStepClampAndSendTheSetting)
{
    using S = driver::InstrumentSettings;
    const std::optional<int> none;
    const std::vector<ArrowCase> cases{
        {"trigger up", &Q::TriggerScrollClick, &S::triggerThreshold, &C::LoadThres, 100, Button::Up, "110", {"o110T"}},
        {"trigger at its top", &Q::TriggerScrollClick, &S::triggerThreshold, &C::LoadThres, 300, Button::Up, "300",
         {"o300T"}},
        {"trigger at its bottom", &Q::TriggerScrollClick, &S::triggerThreshold, &C::LoadThres, 50, Button::Down, "50",
         {"o50T"}},
        {"forward down", &Q::ForwardScrollClick, &S::forwardSpeed, &C::MaxVel, 20, Button::Down, "19", {"o", "19m"},
         12},
        {"forward not below measure speed", &Q::ForwardScrollClick, &S::forwardSpeed, &C::MaxVel, 10, Button::Down,
         "12", {"o", "12m"}, 12},
        {"forward at its top", &Q::ForwardScrollClick, &S::forwardSpeed, &C::MaxVel, 30, Button::Up, "30",
         {"o", "30m"}},
        {"reverse at its top", &Q::ReverseScrollClick, &S::reverseSpeed, &C::ReverseSpeed, 40, Button::Up, "40",
         {"o40y"}},
        {"reverse at its bottom", &Q::ReverseScrollClick, &S::reverseSpeed, &C::ReverseSpeed, 10, Button::Down, "10",
         {"o10y"}},
        {"measure speed up", &Q::MeasureSpeedScrollClick, &S::measureSpeed, &C::LoadVelocity, 12, Button::Up, "13",
         {"13n"}},
        {"measure speed not above forward speed", &Q::MeasureSpeedScrollClick, &S::measureSpeed, &C::LoadVelocity,
         12, Button::Up, "12", {"12n"}, 12, 12},
        {"measure speed at its bottom", &Q::MeasureSpeedScrollClick, &S::measureSpeed, &C::LoadVelocity, 5,
         Button::Down, "5", {"5n"}},
        {"measure speed without a forward speed", &Q::MeasureSpeedScrollClick, &S::measureSpeed, &C::LoadVelocity,
         19, Button::Up, "20", {"20n"}, 19, none},
        {"empty reverse increment starts at its arrows (20)", &Q::UpDown1Click, &S::reverseIncrement, &C::ReverseInc,
         none, Button::Down, "19", {"19", "i"}},
        {"reverse increment at its top", &Q::UpDown1Click, &S::reverseIncrement, &C::ReverseInc, 20, Button::Up,
         "20", {"20", "i"}},
        {"reverse increment down", &Q::UpDown1Click, &S::reverseIncrement, &C::ReverseInc, 12, Button::Down, "11",
         {"11", "i"}},
    };
    // Each row sets both speeds and then its own setting, so no row inherits another's values;
    // trigger steps by 10 (100 to 110), the others by 1.
    for (const ArrowCase& c : cases) {
        SCOPED_TRACE(c.name);
        qlx->Settings.measureSpeed = c.measureSpeed;
        qlx->Settings.forwardSpeed = c.forwardSpeed;
        qlx->Settings.*c.setting = c.before;
        (qlx.get()->*c.handler)(c.button);
        EXPECT_EQ((qlx->Controls.*c.display).text, c.after);
        // The stored value must equal the shown text read as a number, "110" giving 110.
        EXPECT_EQ(qlx->Settings.*c.setting, c.after.toInt());
        EXPECT_EQ(takeCommands(), c.commands);
    }

    // The distance is shown with one decimal and sent in tenths without a point, so 7.4 mm goes as
    // "o74q"; it stays within 0.2 to 20.0 mm.
    const DistanceCase distances[]{
        {"distance not known counts as 5 mm", std::nullopt, Button::Up, "5.1", {"o51q"}},
        {"distance at its top", 20.0, Button::Up, "20.0", {"o200q"}},
        {"distance at its bottom", 0.2, Button::Down, "0.2", {"o2q"}},
        {"distance down a tenth", 7.5, Button::Down, "7.4", {"o74q"}},
        {"distance 0 from the read rises to the bottom", 0.0, Button::Up, "0.2", {"o2q"}},
        {"distance between tenths steps from the tenth shown", 10.57, Button::Up, "10.7", {"o107q"}},
    };
    for (const DistanceCase& c : distances) {
        SCOPED_TRACE(c.name);
        qlx->Settings.measureDistance = c.before;
        qlx->MeasureDistanceScrollClick(c.button);
        EXPECT_EQ(qlx->Controls.TestDistance.text, c.after);
        EXPECT_EQ(takeCommands(), c.commands);
    }
}

// ChangedSettings is a bit mask, trigger 1 and reverse increment 128, while ChangedCount counts
// distinct settings, so two trigger clicks count once.
TEST_F(SettingControlsTest, ChangesAreMarkedOncePerSettingAndMotionSettingsAreNoted)
{
    qlx->TriggerScrollClick(Button::Up);
    qlx->TriggerScrollClick(Button::Up);
    EXPECT_TRUE(qlx->Edits.UnsavedChanges);
    EXPECT_EQ(qlx->Edits.ChangedSettings, 1);
    EXPECT_EQ(qlx->Edits.ChangedCount, 1);
    EXPECT_FALSE(qlx->Edits.FMotionSettingChanged); // the trigger does not move the probe

    qlx->UpDown1Click(Button::Down);
    EXPECT_EQ(qlx->Edits.ChangedSettings, 1 | 128);
    EXPECT_EQ(qlx->Edits.ChangedCount, 2);
    EXPECT_TRUE(qlx->Edits.FMotionSettingChanged);
}

// Sensitivity has bit 32 and tops out at 10, so the second add changes nothing.
TEST_F(SettingControlsTest, SpinEditsSendOnlyWhenTheirButtonsChangeTheText)
{
    qlx->Settings.sensitivity = 9;
    qlx->SensitivityClickAdd();
    EXPECT_EQ(qlx->Controls.Sensitivity.text, "10");
    EXPECT_EQ(takeCommands(), QByteArrayList{"10d"});
    EXPECT_EQ(qlx->Edits.ChangedSettings, 32);

    qlx->SensitivityClickAdd(); // at its top: no change, nothing sent, not left armed
    EXPECT_TRUE(takeCommands().isEmpty());
    EXPECT_FALSE(qlx->Edits.SensitivityArmed);

    // Reset threshold is a second distinct setting and, unlike reverse increment, not a motion
    // one.
    qlx->Settings.resetThreshold = 12;
    qlx->ResetThresholdClickSub();
    EXPECT_EQ(takeCommands(), QByteArrayList{"11e"});
    EXPECT_EQ(qlx->Edits.ChangedCount, 2);
    EXPECT_FALSE(qlx->Edits.FMotionSettingChanged);

    // A text set by the settings read sends nothing.
    serial->deliver("7d?#");
    qlx->SensitivityChange();
    EXPECT_EQ(qlx->Controls.Sensitivity.text, "7");
    EXPECT_TRUE(takeCommands().isEmpty());
}

// Saving sends "Q", clears every change mark and disables both buttons until the reply; reloading
// sends "?E", shows the gauge, and enables its button again only on the reply.
TEST_F(SettingControlsTest, SaveAndReloadSendTheirCommandsAndWaitForTheInstrument)
{
    qlx->TriggerScrollClick(Button::Up);
    takeCommands();
    qlx->TransparentButton3Click();
    EXPECT_EQ(takeCommands(), QByteArrayList{"Q"});
    EXPECT_TRUE(qlx->Edits.FSavingSettings);
    EXPECT_FALSE(qlx->Edits.UnsavedChanges);
    EXPECT_EQ(qlx->Edits.ChangedSettings, 0);
    EXPECT_EQ(qlx->Edits.ChangedCount, 0);
    EXPECT_FALSE(qlx->Controls.TransparentButton2.enabled);
    EXPECT_FALSE(qlx->Controls.TransparentButton3.enabled);
    serial->deliver("26Q#");
    EXPECT_TRUE(qlx->Controls.TransparentButton3.enabled);

    qlx->TransparentButton2Click();
    EXPECT_EQ(takeCommands(), QByteArrayList{"?E"});
    EXPECT_FALSE(qlx->Controls.TransparentButton2.enabled);
    EXPECT_TRUE(qlx->Controls.Gauge1.visible);
    serial->deliver("7.21V?#");
    EXPECT_TRUE(qlx->Controls.TransparentButton2.enabled);
}

// Settings are named in rising bit order (1, 64, 128), and the wording turns plural by the count,
// 1 against 3.
TEST(UnsavedChangesQuestion, NamesTheChangedSettingsInTheirOrder)
{
    EXPECT_EQ(driver::unsavedChangesQuestion(8, 1),
              "The following operating parameter was\nchanged and not saved on the QLX :\n\nMeasure Speed.\n\n"
              "If not saved, the QLX will only keep the\n new setting untill power is turned off.\n\n"
              "Do you wish to save the new setting?");
    EXPECT_EQ(driver::unsavedChangesQuestion(128 | 64 | 1, 3),
              "The following operating parameters were\nchanged and not saved on the QLX :\n\nTrigger Threshold,\n"
              "Scale Reset Threshold,\nReverse Increment.\n\nIf not saved, the QLX will only keep the\n new settings "
              "untill power is turned off.\n\nDo you wish to save the new settings?");
}

// Yes saves and keeps the dialog open, No closes without saving, Cancel does neither; all three
// enable Setup again.
TEST_F(SettingControlsTest, ClosingWithUnsavedChangesAsksAndFollowsTheAnswer)
{
    struct Case {
        MessageAnswer answer;
        int closes;
        QByteArrayList commands;
        bool unsavedAfter;
    };
    for (const Case& c : {Case{MessageAnswer::Yes, 0, {"Q"}, false}, Case{MessageAnswer::No, 1, {}, true},
                          Case{MessageAnswer::Cancel, 0, {}, true}}) {
        SCOPED_TRACE(answerName(c.answer));
        qlx->TriggerScrollClick(Button::Up);
        qlx->TriggerScrollClick(Button::Up);
        qlx->ReverseScrollClick(Button::Down);
        takeCommands();
        messages->clear();
        windows.setupClosed = 0;
        // Disabled first, so the later check proves the handler itself enabled it.
        qlx->Controls.Setup.enabled = false;
        messages->scriptAnswer(c.answer);

        qlx->TransparentButton4Click();

        EXPECT_TRUE(qlx->Controls.Setup.enabled);
        ASSERT_EQ(messages->count(), 1);
        const UserMessage question = messages->shown()[0];
        EXPECT_EQ(question.caption, "WARNING: Changes not saved");
        EXPECT_EQ(question.icon, MessageIcon::Exclamation);
        EXPECT_EQ(question.buttons, MessageButtons::YesNoCancel);
        EXPECT_TRUE(question.text.startsWith("The following operating parameters were\n"));
        EXPECT_TRUE(question.text.contains("\n\nTrigger Threshold,\nReverse Speed.\n\n"));
        EXPECT_EQ(windows.setupClosed, c.closes);
        EXPECT_EQ(takeCommands(), c.commands);
        EXPECT_EQ(qlx->Edits.UnsavedChanges, c.unsavedAfter);
        EXPECT_EQ(qlx->Edits.FSavingSettings, c.answer == MessageAnswer::Yes);
        // Cleared so that the next answer starts without a save pending.
        qlx->Edits.FSavingSettings = false;
    }
}

// With nothing changed, no question is asked and the dialog closes on the first click.
TEST_F(SettingControlsTest, ClosingWithoutChangesClosesAtOnce)
{
    qlx->TransparentButton4Click();
    EXPECT_EQ(messages->count(), 0);
    EXPECT_EQ(windows.setupClosed, 1);
}

// Measure speed down goes 20 to 19, a motion setting; "19n" is taken together with the closing's
// "A" because nothing was taken in between.
TEST_F(SettingControlsTest, OnlyAMotionSettingMakesTheClosingSendA)
{
    qlx->FormClose();
    EXPECT_TRUE(takeCommands().isEmpty());

    qlx->MeasureSpeedScrollClick(Button::Down);
    messages->scriptAnswer(MessageAnswer::No);
    qlx->TransparentButton4Click();
    qlx->FormClose();
    EXPECT_EQ(takeCommands(), (QByteArrayList{"19n", "A"}));
    qlx->FormClose(); // the mark stays for every later closing
    EXPECT_EQ(takeCommands(), QByteArrayList{"A"});
}

// Port item 1 is "ttyUSB0"; the close button shows it, and FormClose writes it into the record at
// the config path.
TEST_F(SettingControlsTest, ClosingAfterAPortPickWritesTheRecord)
{
    const QString path = configPath();
    QFile::remove(path);
    qlx->FormClose();
    EXPECT_FALSE(QFile::exists(path)); // no port picked: nothing written

    qlx->Controls.ComboBoxDeviceName.itemIndex = 1;
    qlx->ComboBoxDeviceNameChange();
    qlx->TransparentButton4Click();
    EXPECT_EQ(qlx->Controls.Label6.text, "ttyUSB0");
    qlx->FormClose();
    driver::ConfigRecord record;
    ASSERT_EQ(record.read(path), driver::ConfigRecord::ReadResult::Ok);
    EXPECT_EQ(record.portName(), "ttyUSB0");
    EXPECT_EQ(messages->count(), 0);
}

// The record's directory does not exist, so the write fails; the warning comes once, the port
// stays in memory, and once the directory exists the next closing writes it without a new message.
TEST_F(SettingControlsTest, AFailedRecordWriteWarnsAndKeepsTheRecordForTheNextClosing)
{
    qlx->Link.ConfigPath = dir.filePath("missing/QLX_DLL.CFG");
    qlx->Controls.ComboBoxDeviceName.itemIndex = 1;
    qlx->ComboBoxDeviceNameChange();
    qlx->TransparentButton4Click();
    qlx->FormClose();

    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->shown()[0].caption, "Error on exit from QLX interface");
    EXPECT_EQ(messages->shown()[0].text, "Could not SAVE the configuration file:\n" + qlx->Link.ConfigPath
                                             + "\n\nIMPORTANT NOTE:\nEnsure that the path exists and is NOT "
                                               "write protected.");
    EXPECT_EQ(windows.setupClosed, 1); // the dialog closes all the same
    EXPECT_EQ(qlx->Link.Config.portName(), "ttyUSB0");

    ASSERT_TRUE(QDir(dir.path()).mkdir("missing"));
    qlx->FormClose();
    driver::ConfigRecord record;
    ASSERT_EQ(record.read(qlx->Link.ConfigPath), driver::ConfigRecord::ReadResult::Ok);
    EXPECT_EQ(record.portName(), "ttyUSB0");
    EXPECT_EQ(messages->count(), 1);
}

// A plain driver fixture, since each case starts the driver in its own link state.
class CannotEditTest : public DriverFixture {};

TEST_F(CannotEditTest, ExplainsWhyByTheLink)
{
    struct Case {
        const char* caption;
        const char* text;
        std::function<void()> prepare;
    };
    // Cases run in turn on one fixture: no port picked, a port written to the config with no
    // instrument answering, then logged in; each gives one information box with OK.
    const std::vector<Case> cases{
        {"No port is currently selected",
         "Select one of the avialable COM ports to establish a\nlink with the QLX.   The controls on this dialog "
         "will\nremain incative untill a port is selected and the QLX\nis responding.",
         [this] { start(); }},
        {"QLX is NOT responding",
         "The QLX is not responding. This may be due to\nsome of the following:\n\n1. The QLX is not switched "
         "ON.\n2. The communication cable is not properly connected.\n3. An invalid serial port is selected.",
         [this] {
             writeConfig("ttyS0");
             start();
         }},
        {"Not an edit box",
         "Cannot edit directly, use the arrow buttons on the right\nto increase or decrease the value.",
         [this] { startLoggedIn(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        c.prepare();
        messages->clear();
        qlx->CannotEdit();
        ASSERT_EQ(messages->count(), 1);
        EXPECT_EQ(messages->shown()[0].caption, c.caption);
        EXPECT_EQ(messages->shown()[0].text, c.text);
        EXPECT_EQ(messages->shown()[0].icon, MessageIcon::Information);
        EXPECT_EQ(messages->shown()[0].buttons, MessageButtons::OK);
    }
}
