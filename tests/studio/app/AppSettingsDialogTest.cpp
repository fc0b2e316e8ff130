// The settings dialog's logic: its two pages, the data directory and
// regression switches, the logging folder and the logging switches.
#include "tests/studio/app/SettingsFixture.h"

#include <QDir>
#include <QTemporaryDir>

using namespace qlx::studio;
using namespace qlx::studio::test;

namespace {

// What the settings page shows for the data directory: which of the three directory buttons is
// down, whether the custom-path labels are visible, and the custom path (empty while hidden). A
// whole view can then be checked with one EXPECT_EQ.
struct Directory {
    bool shared, user, custom, labelsShown;
    QString label;
};

// Builds a Directory snapshot from the settings page. Every snapshot also checks that the
// description label and the path label are shown or hidden together, so each test case asserts
// this. The caption is read only while the label is visible, so a hidden label's leftover text
// cannot affect a comparison.
Directory Shown(const TSettingsFrame& frame)
{
    EXPECT_EQ(frame.LblCustomApplicationDataDirectoryDesc.Visible, frame.LblCustomApplicationDataDirectory.Visible);
    return {frame.SpeedButtonSharedApplicationDataDirectory.Down, frame.SpeedButtonUserApplicationDataDirectory.Down,
            frame.SpeedButtonCustomApplicationDataDirectory.Down, frame.LblCustomApplicationDataDirectory.Visible,
            frame.LblCustomApplicationDataDirectory.Visible ? frame.LblCustomApplicationDataDirectory.Caption : QString()};
}

// Compares field by field through std::tie, which EXPECT_EQ on two Directory values needs.
bool operator==(const Directory& a, const Directory& b)
{
    return std::tie(a.shared, a.user, a.custom, a.labelsShown, a.label)
           == std::tie(b.shared, b.user, b.custom, b.labelsShown, b.label);
}

// The hook googletest uses to print a Directory in a failure message. For example, {false, false,
// true, true, "/data/pears/"} prints as "Custom shown /data/pears/".
void PrintTo(const Directory& d, std::ostream* out)
{
    *out << (d.shared ? "Shared " : "") << (d.user ? "User " : "") << (d.custom ? "Custom " : "")
         << (d.labelsShown ? "shown " : "hidden ") << d.label.toStdString();
}

// The Down state of the three split buttons in the order off, timestamp, delivery code. Split
// option 2 therefore reads {false, false, true}.
QList<bool> Split(const TLoggingFrame& frame)
{
    return {frame.SpeedButtonSplitBatchesOff.Down, frame.SpeedButtonSplitBatchesWithTimestamp.Down,
            frame.SpeedButtonSplitBatchesWithDeliveryCode.Down};
}

// The three split buttons must be enabled or disabled together. The timestamp and delivery-code
// buttons are checked against the off button, whose state is returned.
bool SplitEnabled(const TLoggingFrame& frame)
{
    const bool off = frame.SpeedButtonSplitBatchesOff.Enabled;
    EXPECT_EQ(frame.SpeedButtonSplitBatchesWithTimestamp.Enabled, off);
    EXPECT_EQ(frame.SpeedButtonSplitBatchesWithDeliveryCode.Enabled, off);
    return off;
}

} // namespace

using AppSettingsDialogTest = SettingsFixture;

TEST_F(AppSettingsDialogTest, OpensOnTheSettingsPageShowingTheSettings)
{
    struct Case {
        std::int32_t option;
        bool regression;
        Directory shown;
    };
    // The option 7 case is none of the named options, and the page is expected to show it as
    // Shared with the labels hidden. The settings persist from one case to the next, so in that
    // case the directory still holds the custom path from the case before, and the labels must
    // still be hidden.
    const Case cases[] = {
        {ddoShared, true, {true, false, false, false, {}}},
        {ddoUser, false, {false, true, false, false, {}}},
        {ddoCustom, true, {false, false, true, true, "/data/apples/"}},
        {7, false, {true, false, false, false, {}}},
    };
    for (const Case& c : cases) {
        settings.SetDataDirectoryOption(c.option);
        // Only the custom case needs a path to show. The other cases expect an empty label because
        // the labels are hidden.
        if (c.option == ddoCustom)
            settings.SetDataDirectory(QStringLiteral("/data/apples/"));
        settings.SetShowLinearRegression(c.regression);
        // A new form per case, so the page is built from that case's settings. The folder argument
        // comes back unchanged from AppSettingsFolder.
        TAppSettingsForm form(settings, QStringLiteral("/machine/config/Brenlow/QLXStudio/"), picker, fileManager, historyPage.parts());
        EXPECT_EQ(form.CurrentPage(), TAppSettingsPage::Settings);
        EXPECT_TRUE(form.SpdBtnSettings.Down);
        EXPECT_FALSE(form.SpdBtnLogging.Down);
        EXPECT_EQ(form.AppSettingsFolder(), "/machine/config/Brenlow/QLXStudio/");
        ASSERT_NE(form.SettingsFrame(), nullptr);
        EXPECT_EQ(Shown(*form.SettingsFrame()), c.shown) << c.option;
        EXPECT_EQ(form.SettingsFrame()->SpeedButtonShowLinearRegressionOn.Down, c.regression);
        EXPECT_EQ(form.SettingsFrame()->SpeedButtonShowLinearRegressionOff.Down, !c.regression);
    }
    // Opening the dialog never asks for a folder, whatever the option.
    EXPECT_TRUE(picker.requests.empty());
}

TEST_F(AppSettingsDialogTest, DirectoryButtonsSetTheOptionAndCustomAsksForTheFolder)
{
    struct Step {
        const char* what;
        // A pointer to a member, so each step names which of the frame's three buttons it clicks
        // through frame.*button.
        TSpeedButtonControl TSettingsFrame::*button;
        // Used only for the custom button: a path is what the user picks, and std::nullopt stands
        // for cancelling the picker.
        std::optional<QString> picked;
        std::int32_t option;
        QString dataDirectory;
        Directory shown;
    };
    const auto shared = &TSettingsFrame::SpeedButtonSharedApplicationDataDirectory;
    const auto user = &TSettingsFrame::SpeedButtonUserApplicationDataDirectory;
    const auto custom = &TSettingsFrame::SpeedButtonCustomApplicationDataDirectory;
    // "/data/pears" is stored as "/data/pears/" because a missing trailing delimiter is appended,
    // while "/data/plums/" is kept as it is. After a cancelled pick the custom button stays down,
    // but the data directory and the label fall back to the Shared path.
    const Step steps[] = {
        {"user", user, {}, ddoUser, User, {false, true, false, false, {}}},
        {"custom, picked", custom, "/data/pears", ddoCustom, "/data/pears/", {false, false, true, true, "/data/pears/"}},
        {"custom again, picked with a delimiter", custom, "/data/plums/", ddoCustom, "/data/plums/",
         {false, false, true, true, "/data/plums/"}},
        {"custom again, cancelled", custom, std::nullopt, ddoCustom, Shared, {false, false, true, true, Shared}},
        {"shared", shared, {}, ddoShared, Shared, {true, false, false, false, {}}},
        {"shared again", shared, {}, ddoShared, Shared, {true, false, false, false, {}}},
    };
    TAppSettingsForm form(settings, {}, picker, fileManager, historyPage.parts());
    TSettingsFrame& frame = *form.SettingsFrame();
    QStringList startFolders;
    for (const Step& step : steps) {
        // The request count is taken before each click, so each step can check that the custom
        // button adds exactly one request and the other buttons add none.
        const std::size_t asked = picker.requests.size();
        // The answer is queued before the click because the picker is asked during
        // SwitchApplicationDataDirectory itself.
        if (step.button == custom)
            picker.scriptAnswer(step.picked);
        frame.SwitchApplicationDataDirectory(frame.*step.button);
        EXPECT_EQ(picker.requests.size(), asked + (step.button == custom ? 1 : 0)) << step.what;
        EXPECT_EQ(settings.DataDirectoryOption(), step.option) << step.what;
        EXPECT_EQ(settings.DataDirectory(), step.dataDirectory) << step.what;
        EXPECT_EQ(Shown(frame), step.shown) << step.what;
    }
    // Every request carries the same title. The start folders are collected in click order to
    // compare them afterwards.
    for (const FakeFolderPicker::Request& request : picker.requests) {
        EXPECT_EQ(request.title, "Please select application data directory");
        startFolders << request.startFolder;
    }
    // The picker opens where the data was before the click.
    EXPECT_EQ(startFolders, (QStringList{User, "/data/pears/", "/data/plums/"}));
}

TEST_F(AppSettingsDialogTest, RegressionButtonsSwitchTheSlopeLines)
{
    TAppSettingsForm form(settings, {}, picker, fileManager, historyPage.parts());
    TSettingsFrame& frame = *form.SettingsFrame();
    // Off is clicked twice to show that clicking the button already down leaves the setting and
    // both buttons as they are. On is clicked last.
    for (auto [button, expected] : {std::pair{&TSettingsFrame::SpeedButtonShowLinearRegressionOff, false},
                                    std::pair{&TSettingsFrame::SpeedButtonShowLinearRegressionOff, false},
                                    std::pair{&TSettingsFrame::SpeedButtonShowLinearRegressionOn, true}}) {
        frame.SwitchShowLinearRegression(frame.*button);
        EXPECT_EQ(settings.ShowLinearRegression(), expected);
        EXPECT_EQ(frame.SpeedButtonShowLinearRegressionOn.Down, expected);
        EXPECT_EQ(frame.SpeedButtonShowLinearRegressionOff.Down, !expected);
    }
}

TEST_F(AppSettingsDialogTest, EachPageIsRebuiltFromTheSettingsWhenSwitchedTo)
{
    TAppSettingsForm form(settings, {}, picker, fileManager, historyPage.parts());
    const TSettingsFrame* first = form.SettingsFrame();
    form.FrameSelectionClick(form.SpdBtnSettings); // the page shown: nothing happens
    EXPECT_EQ(form.SettingsFrame(), first);

    // Only one page frame exists at a time: switching to logging drops the settings frame, and
    // SettingsFrame returns nullptr.
    form.FrameSelectionClick(form.SpdBtnLogging);
    EXPECT_EQ(form.CurrentPage(), TAppSettingsPage::Logging);
    EXPECT_EQ(form.SettingsFrame(), nullptr);
    EXPECT_TRUE(form.SpdBtnLogging.Down);
    EXPECT_FALSE(form.SpdBtnSettings.Down);
    ASSERT_NE(form.LoggingFrame(), nullptr);

    settings.SetDataDirectoryOption(ddoUser); // as if changed behind the page
    // Switching back builds a new settings frame, which reads the option changed above rather than
    // the state of the old page.
    form.FrameSelectionClick(form.SpdBtnSettings);
    ASSERT_NE(form.SettingsFrame(), nullptr);
    EXPECT_TRUE(form.SettingsFrame()->SpeedButtonUserApplicationDataDirectory.Down);
}

TEST_F(AppSettingsDialogTest, SplitButtonsStayDisabledAfterLoggingWasTurnedOffAndThePagesSwitched)
{
    settings.SetLogExperiments(true);
    TAppSettingsForm form(settings, {}, picker, fileManager, historyPage.parts());
    form.FrameSelectionClick(form.SpdBtnLogging);
    EXPECT_TRUE(SplitEnabled(*form.LoggingFrame()));
    // Turning experiment logging off stores it at once and disables all three split buttons.
    form.LoggingFrame()->SwitchLogExperiments(form.LoggingFrame()->SpeedButtonLogExperimentsOff);
    EXPECT_FALSE(settings.LogExperiments());
    EXPECT_FALSE(SplitEnabled(*form.LoggingFrame()));

    // Switching away and back rebuilds the logging frame. Its split buttons must come up disabled
    // from the stored setting.
    form.FrameSelectionClick(form.SpdBtnSettings);
    form.FrameSelectionClick(form.SpdBtnLogging);
    const TLoggingFrame& frame = *form.LoggingFrame();
    EXPECT_FALSE(SplitEnabled(frame));
    EXPECT_TRUE(frame.SpeedButtonLogExperimentsOff.Down);
    EXPECT_FALSE(frame.SpeedButtonLogExperimentsOn.Down);
}

TEST_F(AppSettingsDialogTest, TheSplitOptionOutlivesLoggingOffAndOn)
{
    settings.SetLogExperiments(true);
    // Option 2 is the delivery-code split, as Split shows on the next line.
    settings.SetSplitBatchesOption(2);
    TLoggingFrame frame(settings, picker, fileManager);
    EXPECT_EQ(Split(frame), (QList<bool>{false, false, true}));
    frame.SwitchLogExperiments(frame.SpeedButtonLogExperimentsOff);
    frame.SwitchSplitBatches(frame.SpeedButtonSplitBatchesOff); // disabled: no click
    // The click on the disabled off button leaves the stored option at 2.
    EXPECT_EQ(settings.SplitBatchesOption(), 2);
    frame.SwitchLogExperiments(frame.SpeedButtonLogExperimentsOn);
    EXPECT_TRUE(settings.LogExperiments());
    EXPECT_TRUE(SplitEnabled(frame));
    EXPECT_EQ(settings.SplitBatchesOption(), 2);
    EXPECT_EQ(Split(frame), (QList<bool>{false, false, true}));
    // A newly built frame shows the kept option as well.
    EXPECT_EQ(Split(TLoggingFrame(settings, picker, fileManager)), (QList<bool>{false, false, true}));
}

TEST_F(AppSettingsDialogTest, SplitButtonsSetTheOptionAndAnUnknownOptionPressesNone)
{
    settings.SetLogExperiments(true);
    // Option 5 matches no button, so none is pressed.
    settings.SetSplitBatchesOption(5);
    TLoggingFrame frame(settings, picker, fileManager);
    EXPECT_EQ(Split(frame), (QList<bool>{false, false, false}));
    // The delivery-code button appears twice to check that clicking the pressed button keeps
    // option 2.
    const std::pair<TSpeedButtonControl TLoggingFrame::*, std::int32_t> clicks[] = {
        {&TLoggingFrame::SpeedButtonSplitBatchesWithTimestamp, 1},
        {&TLoggingFrame::SpeedButtonSplitBatchesWithDeliveryCode, 2},
        {&TLoggingFrame::SpeedButtonSplitBatchesWithDeliveryCode, 2},
        {&TLoggingFrame::SpeedButtonSplitBatchesOff, 0},
    };
    for (const auto& [button, option] : clicks) {
        frame.SwitchSplitBatches(frame.*button);
        EXPECT_EQ(settings.SplitBatchesOption(), option);
        // After each click only the button for the stored option is down. For example, option 1
        // gives {false, true, false}.
        EXPECT_EQ(Split(frame), (QList<bool>{option == 0, option == 1, option == 2}));
    }
}

TEST_F(AppSettingsDialogTest, SelectAsksAtTheLoggingFolderAndTakesTheChoiceAsItIs)
{
    settings.SetLoggingDirectory(QStringLiteral("/data/log"));
    TLoggingFrame frame(settings, picker, fileManager);
    EXPECT_EQ(frame.LblLoggingDirectory.Caption, "/data/log");

    // A cancelled pick leaves the logging directory as it was.
    picker.scriptAnswer(std::nullopt);
    frame.BitBtnSelectLoggingDirectoryClick();
    EXPECT_EQ(settings.LoggingDirectory(), "/data/log");

    // The chosen logging path is stored exactly as picked, with no trailing delimiter added,
    // unlike the data directory.
    picker.scriptAnswer(QStringLiteral("/media/usb/logs"));
    frame.BitBtnSelectLoggingDirectoryClick();
    EXPECT_EQ(settings.LoggingDirectory(), "/media/usb/logs");
    EXPECT_EQ(frame.LblLoggingDirectory.Caption, "/media/usb/logs");
    ASSERT_EQ(picker.requests.size(), 2u);
    EXPECT_EQ(picker.requests[0].title, "Please select logging directory");
    EXPECT_EQ(picker.requests[0].startFolder, "/data/log");
    // The second request also starts at "/data/log" because the first was cancelled. The picker
    // starts at the stored logging directory.
    EXPECT_EQ(picker.requests[1].startFolder, "/data/log");
}

TEST_F(AppSettingsDialogTest, ClickOnTheLoggingPathShowsItOrTheNearestFolderAboveIt)
{
    // The temporary tree is removed when root goes out of scope, so the paths exist only for this
    // test.
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("log/2024")));
    const QString existing = root.filePath(QStringLiteral("log/2024"));
    struct Case {
        QString logging;
        QString shown;
    };
    // An existing folder is shown as is. The same path with a trailing slash is shown without it.
    // A path never created is shown as its nearest existing ancestor, here "log".
    const Case cases[] = {
        {existing, existing},
        {existing + "/", existing},
        {root.filePath(QStringLiteral("log/never/made/")), root.filePath(QStringLiteral("log"))},
    };
    for (const Case& c : cases) {
        // The fake file manager is shared across the loop, so its record is cleared before each
        // case to check exactly one folder per click.
        fileManager.shown.clear();
        settings.SetLoggingDirectory(c.logging);
        TLoggingFrame frame(settings, picker, fileManager);
        frame.LblLoggingDirectoryClick();
        EXPECT_EQ(fileManager.shown, QStringList{c.shown}) << c.logging.toStdString();
    }
}
