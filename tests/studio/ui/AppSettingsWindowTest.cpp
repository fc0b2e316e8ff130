// The settings dialog on the offscreen platform: its pages render the
// settings with the dialog's captions, hints and sizes, and clicks reach
// the frames' handlers.
#include "studio/ui/AppSettingsDialog.h"
#include "studio/ui/PathLabel.h"
#include "studio/ui/QtAppSettingsDialog.h"
#include "tests/studio/app/SettingsFixture.h"
#include "tests/studio/ui/FocusShown.h"
#include "tests/studio/ui/ModalWindow.h"
#include "tests/support/TestEnvironment.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace qlx::studio;
using namespace qlx::studio::test;

namespace {

// One expected switch button: its object name, its caption and its tooltip.
struct Switch {
    const char* name;
    const char* caption;
    const char* hint;
};

void expectSwitches(const QWidget& page, std::initializer_list<Switch> switches)
{
    for (const Switch& s : switches) {
        auto* button = child<QPushButton>(page, QString::fromUtf8(s.name));
        // ASSERT ends only this helper, so the test goes on after a missing button.
        ASSERT_NE(button, nullptr) << s.name;
        EXPECT_EQ(button->text(), s.caption) << s.name;
        EXPECT_EQ(button->toolTip(), s.hint) << s.name;
        // All switch buttons on both pages are expected to be 65 by 65.
        EXPECT_EQ(button->size(), QSize(65, 65)) << s.name;
    }
}

QStringList labelTexts(const QWidget& page, std::initializer_list<const char*> names)
{
    QStringList texts;
    // Assumes each named label exists; a missing one is dereferenced as null.
    for (const char* name : names)
        texts << child<QLabel>(page, QString::fromUtf8(name))->text();
    return texts;
}

void click(const QWidget& window, const char* name)
{
    auto* widget = child(window, QString::fromUtf8(name));
    ASSERT_NE(widget, nullptr) << name;
    // The click lands at the widget's centre, so a disabled widget ignores it.
    QTest::mouseClick(widget, Qt::LeftButton);
}

} // namespace

// settings, picker, fileManager and historyPage come from SettingsFixture; picker answers the
// folder dialogs from its script and fileManager records the folders it was asked to show.
class AppSettingsWindowTest : public SettingsFixture {
protected:
    // Declared before dialog, so the form is built first and the dialog can take it by reference.
    TAppSettingsForm form{settings, QStringLiteral("/machine/config/Brenlow/QLXStudio/"), picker, fileManager, historyPage.parts()};
    AppSettingsDialog dialog{form};
    // Long enough that the 268-pixel path label has to elide it.
    const QString longFolder = QStringLiteral("/srv/laboratory/fruit-quality/firmness/2024/orchard-north/apples");
};

TEST_F(AppSettingsWindowTest, SettingsPageShowsItsSwitchesAndTheElidedCustomPath)
{
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "App settings");
    EXPECT_EQ(dialog.size(), QSize(511, 404));
    EXPECT_EQ(child<QLabel>(dialog, "LblTitle")->text(), "APP SETTINGS");
    EXPECT_EQ(child(dialog, "SpdBtnSettings")->size(), QSize(129, 65));
    EXPECT_EQ(child<QPushButton>(dialog, "SpdBtnLogging")->text(), "Logging");
    // The Settings page is the one selected when the dialog opens.
    EXPECT_TRUE(child<QPushButton>(dialog, "SpdBtnSettings")->isChecked());
    EXPECT_EQ(child(dialog, "PnlFrameContainer")->size(), QSize(511, 297));
    QWidget* page = child(dialog, "SettingsFrame");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->size(), QSize(511, 297));
    expectSwitches(*page,
                   {{"SpeedButtonSharedApplicationDataDirectory", "Shared",
                     "Use all users documents folder as application data directory"},
                    {"SpeedButtonUserApplicationDataDirectory", "User",
                     "Use current users documents folder as application data directory"},
                    {"SpeedButtonCustomApplicationDataDirectory", "Custom",
                     "Use custom folder as application data directory"},
                    {"SpeedButtonShowLinearRegressionOn", "on", "Switch showing of linear regression on"},
                    {"SpeedButtonShowLinearRegressionOff", "off", "Switch showing of linear regression off"}});
    EXPECT_EQ(labelTexts(*page, {"LblApplicationDataDirectory", "LblCustomApplicationDataDirectoryDesc",
                                 "LblShowLinearRegression"}),
              (QStringList{"Application data directory", "Custom directory:", "Show linear regression"}));
    auto* path = child<PathLabel>(*page, "LblCustomApplicationDataDirectory");
    // The custom path stays hidden until the Custom option is chosen.
    EXPECT_FALSE(path->isVisible());

    // Consumed by the next folder pick, which the Custom button asks for.
    picker.scriptAnswer(longFolder);
    click(*page, "SpeedButtonCustomApplicationDataDirectory");
    // The data directory gets a trailing slash, while the logging directory below is kept as
    // picked.
    EXPECT_EQ(settings.DataDirectory(), longFolder + "/");
    EXPECT_TRUE(path->isVisible());
    EXPECT_TRUE(child(*page, "LblCustomApplicationDataDirectoryDesc")->isVisible());
    EXPECT_EQ(path->width(), 268);
    EXPECT_TRUE(path->font().bold());
    EXPECT_TRUE(path->text().startsWith("/srv/"));
    EXPECT_TRUE(path->text().endsWith("apples/"));
    // U+2026 is the ellipsis, so the middle of the path was cut while both ends stay visible.
    EXPECT_TRUE(path->text().contains(QChar(0x2026))) << path->text().toStdString();
    EXPECT_LE(path->fontMetrics().horizontalAdvance(path->text()), 268);
    // Tooltip and accessible name carry the whole path that the label text shortens.
    EXPECT_EQ(path->toolTip(), longFolder + "/");
    EXPECT_EQ(path->accessibleName(), longFolder + "/");
    EXPECT_TRUE(child<QPushButton>(*page, "SpeedButtonCustomApplicationDataDirectory")->isChecked());
    EXPECT_FALSE(child<QPushButton>(*page, "SpeedButtonSharedApplicationDataDirectory")->isChecked());

    click(*page, "SpeedButtonShowLinearRegressionOff");
    EXPECT_FALSE(settings.ShowLinearRegression());
    // Clicking the checked button again does not uncheck it.
    click(*page, "SpeedButtonShowLinearRegressionOff"); // the button down stays down
    EXPECT_TRUE(child<QPushButton>(*page, "SpeedButtonShowLinearRegressionOff")->isChecked());
}

TEST_F(AppSettingsWindowTest, LoggingPageSwitchesAndOpensItsFolder)
{
    settings.SetLogExperiments(true);
    settings.SetLoggingDirectory(qlx::test::testHome());
    dialog.show();
    click(dialog, "SpdBtnLogging");
    // Switching pages removes the previous page's frame, so it is no longer found.
    EXPECT_EQ(child(dialog, "SettingsFrame"), nullptr);
    QWidget* page = child(dialog, "LoggingFrame");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    expectSwitches(*page, {{"SpeedButtonLogExperimentsOn", "On", "Switch log experiments on"},
                           {"SpeedButtonLogExperimentsOff", "Off", "Switch logging of experiments off"},
                           {"SpeedButtonSplitBatchesOff", "Off", "Do not split batches"},
                           {"SpeedButtonSplitBatchesWithTimestamp", "Time\nstamp",
                            "Split batches into folders according to their start time"},
                           {"SpeedButtonSplitBatchesWithDeliveryCode", "Delivery\ncode",
                            "Split batches into folders according to their delivery code"}});
    EXPECT_EQ(labelTexts(*page, {"LblLoggingDirectoryDesc", "LblLogExperiments", "LblSplitBatches"}),
              (QStringList{"Logging directory:", "Log experiments", "Split batches by"}));
    auto* select = child<QPushButton>(*page, "BitBtnSelectLoggingDirectory");
    EXPECT_EQ(select->text(), "Select");
    EXPECT_EQ(select->toolTip(), "Select logging directory");
    auto* path = child<PathLabel>(*page, "LblLoggingDirectory");
    EXPECT_EQ(path->width(), 393);
    EXPECT_EQ(path->cursor().shape(), Qt::PointingHandCursor);

    QTest::mouseClick(path, Qt::LeftButton);
    // Clicking the path label opens the logging folder in the file manager.
    EXPECT_EQ(fileManager.shown, QStringList{qlx::test::testHome()});

    picker.scriptAnswer(longFolder);
    QTest::mouseClick(select, Qt::LeftButton);
    EXPECT_EQ(settings.LoggingDirectory(), longFolder);
    EXPECT_EQ(path->toolTip(), longFolder);

    click(*page, "SpeedButtonSplitBatchesWithDeliveryCode");
    // The delivery-code split is stored as option 2.
    EXPECT_EQ(settings.SplitBatchesOption(), 2);
    click(*page, "SpeedButtonLogExperimentsOff");
    EXPECT_FALSE(settings.LogExperiments());
    // With logging off, the split buttons are disabled.
    EXPECT_FALSE(child(*page, "SpeedButtonSplitBatchesOff")->isEnabled());
    click(*page, "SpeedButtonSplitBatchesOff"); // disabled: nothing happens
    EXPECT_EQ(settings.SplitBatchesOption(), 2);

    // Leaving the page and coming back rebuilds the frame, so it is looked up again and must show
    // the stored state.
    click(dialog, "SpdBtnSettings");
    click(dialog, "SpdBtnLogging");
    page = child(dialog, "LoggingFrame");
    EXPECT_FALSE(child(*page, "SpeedButtonSplitBatchesWithDeliveryCode")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(*page, "SpeedButtonSplitBatchesWithDeliveryCode")->isChecked());
}

TEST_F(AppSettingsWindowTest, HistoryPageTakesTextFromTheKeyboardAndFromTheAccessibilityInterface)
{
    THistorySettings history;
    history.Location = THistoryLocation::Server;
    settings.SetHistory(history);
    dialog.show();
    dialog.activateWindow(); // a click moves the focus only in the active window
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    click(dialog, "SpdBtnHistory");
    QWidget* page = child(dialog, "HistoryFrame");
    ASSERT_NE(page, nullptr);

    // As a screen reader sets a field: whole, without the field being edited.
    auto* host = child<QLineEdit>(*page, "EdtHistoryHost");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(host);
    ASSERT_NE(accessible, nullptr);
    // Replaces the whole range 0 to length at once, which must reach the settings without any
    // focus change.
    accessible->editableTextInterface()->replaceText(0, int(host->text().size()), "history.lab");
    EXPECT_EQ(settings.History().Server.Host, "history.lab");
    EXPECT_EQ(host->text(), "history.lab");

    // Typed: a space inside the name survives each key; the edit counts when the field is left.
    auto* station = child<QLineEdit>(*page, "EdtHistoryStation");
    station->setFocus();
    QTest::keyClicks(station, "Lab 2");
    EXPECT_EQ(station->text(), "Lab 2");
    // Switching pages takes the focus from the station field, which is when its edit reaches the
    // settings; the host set earlier is kept.
    click(dialog, "SpdBtnSettings");
    EXPECT_EQ(settings.History().Station, "Lab 2");
    EXPECT_EQ(settings.History().Server.Host, "history.lab");
}

TEST(QtAppSettingsDialogTest, ShowsModallyAndLeavesTheChangesInTheSettings)
{
    // The data directories are derived from these known folders, so the User choice below ends
    // under "/home/lab/docs".
    TQLXStudioSettings settings{TKnownFolders{"/machine/config", "/shared/docs", "/home/lab/docs"}};
    QtAppSettingsDialog dialogs(nullptr);
    QString title;
    // ShowModal blocks, so the checks run in this callback once the modal dialog is shown.
    whileShown<AppSettingsDialog>([&](AppSettingsDialog& shown) {
        title = shown.windowTitle();
        click(shown, "SpeedButtonUserApplicationDataDirectory");
        shown.close(); // the close box
    });
    dialogs.ShowModal(settings, settings.AppSettingsFolder());
    EXPECT_EQ(title, "App settings");
    EXPECT_EQ(settings.DataDirectoryOption(), ddoUser);
    // The user documents folder with the program's own subfolder and a trailing slash.
    EXPECT_EQ(settings.DataDirectory(), "/home/lab/docs/Brenlow/QLXStudio/");
}

TEST_F(AppSettingsWindowTest, EveryButtonShowsTheKeyboardFocus)
{
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // An empty list means every button draws its focus.
    EXPECT_EQ(ButtonsNotShowingTheirFocus(dialog), QStringList());
}

// The dialog has no default button: Enter presses the focused one.
TEST_F(AppSettingsWindowTest, EnterPressesTheFocusedButton)
{
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Makes the dialog active so that the key press reaches the focused button.
    QApplication::setActiveWindow(&dialog);
    auto* logging = child<QPushButton>(dialog, "SpdBtnLogging");
    logging->setFocus();
    QTest::keyClick(logging, Qt::Key_Return);
    // Polls for up to 2000 ms until the form has built the logging frame.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.LoggingFrame() != nullptr; }, 2000));
}
