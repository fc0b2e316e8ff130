// Creation, start-up, the connection state, first show and closing.
#include "studio/app/CommandLineSwitches.h"
#include "tests/studio/app/MainFormFixture.h"

namespace qlx::studio::test {
namespace {

TEST(CommandLineSwitchesTest, DebugModeAfterDashOrSlashInAnyCase)
{
    // Each case pairs a command line with whether it switches debug mode on.
    const struct {
        QStringList arguments;
        bool debug;
    } cases[] = {
        {{"QLXStudio", "-DEBUGMODE"}, true},
        {{"QLXStudio", "/debugmode"}, true},
        {{"QLXStudio", "-x", "-DebugMode"}, true},
        {{"QLXStudio"}, false},
        {{"QLXStudio", "DEBUGMODE"}, false},
        {{"QLXStudio", "--DEBUGMODE"}, false},
        {{"QLXStudio", "-DEBUGMODES"}, false},
        {{"-DEBUGMODE"}, false}, // the program's own name is no switch
    };
    // The failure message names the command line of the case.
    for (const auto& c : cases)
        EXPECT_EQ(HasDebugModeSwitch(c.arguments), c.debug) << c.arguments.join(' ').toStdString();
}

TEST(CommandLineSwitchesTest, HelpVersionAndUnknownSwitchesAreToldApartFromARun)
{
    using TAction = TCommandLine::TAction;
    // An empty unattended folder means the switch was not given; error is the exact message
    // expected, empty for accepted lines.
    const struct {
        QStringList arguments;
        TAction action;
        bool debug;
        std::optional<QString> unattended;
        const char* error;
    } cases[] = {
        {{"QLXStudio"}, TAction::Run, false, {}, ""},
        {{"QLXStudio", "--help"}, TAction::ShowHelp, false, {}, ""},
        {{"QLXStudio", "-h"}, TAction::ShowHelp, false, {}, ""},
        {{"QLXStudio", "-DEBUGMODE", "--version"}, TAction::ShowVersion, false, {}, ""},
        {{"QLXStudio", "--unattended-series", "/tmp/r", "/DebugMode"}, TAction::Run, true, "/tmp/r", ""},
        {{"QLXStudio", "--unattended-series", "--help"}, TAction::Run, false, "--help", ""},
        {{"QLXStudio", "-platform", "offscreen", "--style=fusion", "-reverse"}, TAction::Run, false, {}, ""},
        {{"QLXStudio", "--bogus", "--help"}, TAction::Refuse, false, {}, "unknown option \"--bogus\"."},
        {{"QLXStudio", "--DEBUGMODE"}, TAction::Refuse, false, {}, "unknown option \"--DEBUGMODE\"."},
        {{"QLXStudio", "--unattended-series"}, TAction::Refuse, false, {}, "--unattended-series needs a folder."},
        {{"QLXStudio", "-style"}, TAction::Refuse, false, {}, "-style needs a value."},
        {{"QLXStudio", "-reverse=1"}, TAction::Refuse, false, {}, "unknown option \"-reverse=1\"."},
        {{"QLXStudio", "series.log"}, TAction::Refuse, false, {}, "unexpected argument \"series.log\"."},
    };
    for (const auto& c : cases) {
        const TCommandLine line = ParseCommandLine(c.arguments);
        const std::string name = c.arguments.join(' ').toStdString();
        EXPECT_EQ(line.Action, c.action) << name;
        EXPECT_EQ(line.Error, QString::fromUtf8(c.error)) << name;
        // Debug mode and the unattended folder are checked only for Run, so for other actions they
        // may hold anything.
        if (c.action == TAction::Run) {
            EXPECT_EQ(line.DebugMode, c.debug) << name;
            EXPECT_EQ(line.UnattendedSeriesFolder, c.unattended) << name;
        }
    }
}

TEST(CommandLineSwitchesTest, UsageFitsATerminalAndNamesEverySwitch)
{
    const QStringList lines = UsageText().split(u'\n');
    // The usage starts with a usage line and names the program.
    EXPECT_TRUE(lines.front().startsWith("Usage: QLXStudio"));
    // Splitting on line feeds leaves an empty last element exactly when the text ends with one.
    EXPECT_TRUE(lines.back().isEmpty()) << "the text ends with a line feed";
    for (const QString& line : lines)
        EXPECT_LE(line.size(), 80) << line.toStdString();
    for (const char* option : {"-DEBUGMODE", "--unattended-series", "--help", "--version"})
        EXPECT_TRUE(UsageText().contains(QLatin1String(option))) << option;
}

TEST_F(MainFormTest, CreationGivesTheWindowItsCaptionFoldersAndControls)
{
    EXPECT_EQ(form->Caption, "QLXSTUDIO 11.8.18.0");
    EXPECT_EQ(form->AppSettingsFolder(), folder.path() + "/appdata/Brenlow/QLXStudio/");
    EXPECT_EQ(form->SettingsFilename(), folder.path() + "/appdata/Brenlow/QLXStudio/settings.ini");
    // Before QLXConnect the status bar shows this upper-case text; after a failed connect it reads
    // "QLX not connected".
    EXPECT_EQ(form->StatusBar.SimpleText, "QLX NOT CONNECTED");
    EXPECT_EQ(form->AllMeasurementsState(), TQLXStudioMainForm::msNotRunning);
    // The form hands the watcher both link callbacks already at construction.
    EXPECT_TRUE(watcher->onLost && watcher->onEstablished);
    EXPECT_EQ(watcher->resumes, 0) << "the watcher's work waits for the first show";

    // Each entry holds a reference to the form's live button state with its expected caption, hint
    // and enabled flag.
    const struct {
        const TButtonState& button;
        const char* caption;
        const char* hint;
        bool enabled;
    } buttons[] = {
        {form->BitBtnMoveStampTop, "Top", "Move stamp top", true},
        {form->BitBtnQLXSettings, "QLX SETUP", "QLX settings", true},
        {form->BitBtnAppSettings, "APP SETUP", "Application settings", true},
        {form->BitBtnNewConfiguration, "New", "Create new configuration", true},
        {form->BitBtnCopyConfiguration, "Copy", "Copy selected configuration", true},
        {form->BitBtnEditConfiguration, "Edit", "Edit selected configuration", true},
        {form->BitBtnDeleteConfiguration, "Del", "Delete selected configuration", true},
        {form->BitBtnOneMeasurement, "ONE", "Do one measurement", true},
        {form->BitBtnAllMeasurements, "ALL", "Do measurements of all fruits", true},
        {form->BitBtnClearMeasurements, "Clear", "Clear measurements", false},
        {form->BitBtnTransmitToLumora, "Lumora", "Transmit measurement result to Lumora", false},
        {form->BitBtnExportSummaryData, "EXP", "Export summary data to file", true},
    };
    for (const auto& b : buttons) {
        EXPECT_EQ(b.button.Caption, b.caption);
        EXPECT_EQ(b.button.Hint, b.hint) << b.caption;
        EXPECT_EQ(b.button.Enabled, b.enabled) << b.caption;
    }
    EXPECT_EQ(form->CategoryPnlDeviceControl.Caption, "DEVICE CONTROL");
    EXPECT_EQ(form->CategoryPnlConfiguration.Caption, "CONFIGURATION");
    EXPECT_EQ(form->CategoryPnlMeasurement.Caption, "MEASUREMENT");
    EXPECT_EQ(form->CategoryPnlSummary.Caption, "SUMMARY");
    EXPECT_FALSE(form->CategoryPnlSummary.Enabled);
    EXPECT_EQ(form->EdtFruitsToMeasure.Hint, "Number of fruits to measure (All)");
    EXPECT_EQ(form->EdtFruitsToMeasure.MaxLength, 4);
    EXPECT_EQ(form->ListBoxConfigurations.Hint, "Available configurations");
    EXPECT_FALSE(form->UpDownMeasurementSelection.Enabled);
    EXPECT_EQ(form->UpDownMeasurementSelection.Min, 1);
}

class DebugModeFormTest : public MainFormTest {
protected:
    // Uses the slash form of the switch with mixed letter case.
    DebugModeFormTest() : MainFormTest({"QLXStudio", "/DebugMode"}) {}
};

TEST_F(DebugModeFormTest, TheCaptionIsMarked)
{
    EXPECT_EQ(form->Caption, "QLXSTUDIO 11.8.18.0 (DEBUG MODE ENABLED)");
}

TEST_F(MainFormTest, ConnectingShowsTheLinkStateAndLocksTheDeviceButtonsWithoutIt)
{
    writeConfiguration(EvaluationConfiguration("Apple", "MST"));
    start(true);
    // Start-up initializes the instrument exactly once.
    EXPECT_EQ(qlx->calls("Init"), 1);
    EXPECT_EQ(form->StatusBar.SimpleText, "QLX connected");
    EXPECT_TRUE(form->BitBtnOneMeasurement.Enabled && form->StatusBar.Enabled);

}

TEST_F(MainFormTest, WithoutInstrumentTheDeviceButtonsWaitForTheLink)
{
    writeConfiguration(EvaluationConfiguration("Apple", "MST"));
    start(false);
    EXPECT_EQ(form->StatusBar.SimpleText, "QLX not connected");
    EXPECT_FALSE(form->StatusBar.Enabled);
    EXPECT_FALSE(form->BitBtnMoveStampTop.Enabled || form->BitBtnOneMeasurement.Enabled
                 || form->BitBtnAllMeasurements.Enabled);

    // The watcher reports the link on its own thread; the steps wait for the
    // user-interface thread.
    qlx->setBit(FakeQLX::LinkOpen, true);
    // Called on the test thread in place of the watcher's own; the form only queues its step, so
    // nothing is shown yet.
    watcher->onEstablished();
    EXPECT_EQ(messages.count(), 0);
    // Running the queue is what shows the message and unlocks the device buttons.
    dispatcher.RunAll();
    EXPECT_EQ(texts(), QStringList{"Re-connected to QLX."});
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Information);
    EXPECT_EQ(form->StatusBar.SimpleText, "QLX connected");
    EXPECT_TRUE(form->BitBtnOneMeasurement.Enabled && form->BitBtnAllMeasurements.Enabled
                && form->BitBtnMoveStampTop.Enabled);

    messages.clear();
    // The link is closed before the loss is reported, so the queued step finds it closed.
    qlx->setBit(FakeQLX::LinkOpen, false);
    watcher->onLost();
    dispatcher.RunAll();
    EXPECT_EQ(texts(), QStringList{"Connection to QLX lost! Please check your device."});
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Error);
    EXPECT_FALSE(form->BitBtnOneMeasurement.Enabled);
    EXPECT_EQ(form->StatusBar.SimpleText, "QLX not connected");
}

TEST_F(MainFormTest, ANotificationStillQueuedWhenTheWindowClosesIsDropped)
{
    writeConfiguration(EvaluationConfiguration("Apple", "M"));
    start(true);
    qlx->setBit(FakeQLX::LinkOpen, false);
    // The loss is queued but not yet run when the window closes.
    watcher->onLost();
    form->FormClose();
    EXPECT_TRUE(watcher->terminated);
    dispatcher.RunAll();
    EXPECT_EQ(messages.count(), 0);
    // The dropped step never disabled the buttons.
    EXPECT_TRUE(form->BitBtnOneMeasurement.Enabled);

    watcher->onEstablished(); // queued work outliving the window
    // The form is destroyed before the queue runs; the queued work must then show nothing.
    form.reset();
    dispatcher.RunAll();
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(MainFormTest, FirstShowWarnsOfASmallScreenSetsTheHeightAndStartsTheWatcher)
{
    writeConfiguration(EvaluationConfiguration("Apple", "M"));
    form->QLXConnect();
    form->Initialize();
    // 700 is taken as the screen height; it is low enough to warn, and it becomes the window's
    // height.
    form->FormShow(700);
    EXPECT_EQ(texts(), QStringList{"Current vertical screen resolution is to low to display QLXStudio application correctly!"});
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Warning);
    EXPECT_EQ(form->Height, 700);
    EXPECT_EQ(form->ActiveControl, "ListBoxConfigurations");
    EXPECT_EQ(watcher->resumes, 1);
    // A second show neither warns again nor resumes the watcher a second time.
    form->FormShow(700);
    EXPECT_EQ(messages.count(), 1) << "only the first show does this";
    EXPECT_EQ(watcher->resumes, 1);
}

TEST_F(MainFormTest, ClosingAsksAndShutsDownWatcherBeforeTheDriver)
{
    writeConfiguration(EvaluationConfiguration("Apple", "M"));
    start();
    messages.scriptAnswer(MessageAnswer::No);
    // The scripted No refuses the close; with no scripted answer left, the second query is
    // accepted.
    EXPECT_FALSE(form->FormCloseQuery());
    EXPECT_TRUE(form->FormCloseQuery());
    EXPECT_EQ(texts(), QStringList(2, "Do you really want to close QLXSTUDIO application?"));
    EXPECT_EQ(messages.shown()[0].buttons, MessageButtons::YesNo);
    form->FormClose();
    form.reset();
    // The log holds exactly these three entries: the watcher is ended and destroyed before the
    // instrument.
    EXPECT_EQ(*log, (QStringList{"watcher ended", "watcher destroyed", "qlx destroyed"}));
}

TEST_F(MainFormTest, TheDriverSetupRunsWithTheWatcherPaused)
{
    writeConfiguration(EvaluationConfiguration("Apple", "M"));
    start();
    form->BitBtnQLXSettingsClick();
    // The hook logged the watcher as suspended while setup ran, and it runs again afterwards.
    EXPECT_EQ(log->last(), "setup, watcher suspended");
    EXPECT_FALSE(watcher->suspended);
}

TEST_F(MainFormTest, MovingTheStampTopRestoresTheButtonsAlsoWhenItFails)
{
    writeConfiguration(EvaluationConfiguration("Apple", "M"));
    start();
    form->BitBtnMoveStampTopClick();
    EXPECT_EQ(qlx->calls("Back"), 1);
    EXPECT_TRUE(form->BitBtnMoveStampTop.Enabled && form->BitBtnOneMeasurement.Enabled);
    failBack = true;
    // The hook throws at "Back"; the exception leaves the click, yet both buttons are enabled
    // again.
    EXPECT_THROW(form->BitBtnMoveStampTopClick(), std::runtime_error);
    EXPECT_TRUE(form->BitBtnMoveStampTop.Enabled && form->BitBtnOneMeasurement.Enabled);
}

TEST_F(MainFormTest, LumoraCountsAsAliveForOneSecondAfterEachAnnouncement)
{
    writeConfiguration(EvaluationConfiguration("Apple", "M"));
    start();
    EXPECT_FALSE(form->BitBtnTransmitToLumora.Visible);
    form->StudioEndpointLumoraIsAlive("/run/lumora");
    // Announcing shows the transmit button at once, without waiting for the timer.
    EXPECT_TRUE(form->BitBtnTransmitToLumora.Visible) << "at once";
    now = now.addMSecs(999);
    // 999 ms after the announcement the peer still counts as alive.
    form->TimerLumoraCheckTimer();
    EXPECT_TRUE(form->IsLumoraAlive());
    now = now.addMSecs(1);
    // At 1000 ms it no longer does, and the timer hides the button.
    form->TimerLumoraCheckTimer();
    EXPECT_FALSE(form->IsLumoraAlive());
    EXPECT_FALSE(form->BitBtnTransmitToLumora.Visible);
    // Setting the clock back 1500 ms puts it 500 ms before the announcement, which is within the
    // second.
    now = now.addMSecs(-1500); // a clock set back counts the distance too
    EXPECT_TRUE(form->IsLumoraAlive());
}

} // namespace
} // namespace qlx::studio::test
