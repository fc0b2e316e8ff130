// The setup dialog, the tray icon and the wizard windows on the offscreen
// platform: each opens, shows the state it is given and forwards a click.
#include "driver/ui/QtDriverWindows.h"
#include "driver/ui/SetupDialog.h"
#include "driver/ui/SetupTrayIcon.h"
#include "driver/ui/wizards/AutoCalibrateDialog.h"
#include "driver/ui/wizards/ScaleCalibrateDialog.h"
#include "tests/driver/setup/SetupFixture.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace qlx;
using namespace qlx::test;

class SetupWidgetsTest : public SetupFixture {
protected:
    // Finds a named descendant of type T. A missing child, or one of another type, records a
    // failure and returns null; labelText turns that null into an empty string.
    template <typename T = QWidget>
    static T* child(const QWidget& parent, const QString& name)
    {
        T* found = parent.findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    static QString labelText(const QWidget& parent, const QString& name)
    {
        const QLabel* label = child<QLabel>(parent, name);
        return label ? label->text() : QString();
    }
    // The button with this caption on the wizard's page shown.
    static QPushButton* pageButton(const driver::WizardDialog& dialog, const QString& caption)
    {
        // Only the page now shown is searched, so a button with the same caption on another page
        // is never returned. With no page the list is empty and the test fails.
        const QWidget* page = dialog.page(dialog.currentPage());
        for (QPushButton* b : page ? page->findChildren<QPushButton*>() : QList<QPushButton*>{})
            if (b->text() == caption)
                return b;
        ADD_FAILURE() << "no button " << caption.toStdString() << " on " << driver::wizardPageName(dialog.currentPage()).toStdString();
        return nullptr;
    }
};

TEST_F(SetupWidgetsTest, SetupDialogShowsTheDriverStateAndForwardsClicks)
{
    // The dialog shows the fixture's driver state. The defaults give a threshold of 50, a distance
    // of 10.0, a mass of 500 and a three-line version memo.
    driver::SetupDialog dialog(*qlx);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "QLX Setup x86");
    EXPECT_GE(dialog.width(), 365);
    EXPECT_GE(dialog.height(), 531);
    EXPECT_EQ(labelText(dialog, "LoadThres"), "50");
    EXPECT_EQ(labelText(dialog, "TestDistance"), "10.0");
    EXPECT_EQ(labelText(dialog, "TestMass"), "500");
    EXPECT_TRUE(child(dialog, "ScaleGroup")->isVisible()); // a 7.21 has a scale
    EXPECT_TRUE(child(dialog, "TransparentButton7")->isVisible());
    EXPECT_EQ(child<QPlainTextEdit>(dialog, "Memo1")->toPlainText(),
              "QLX version: 7.21, RV-31\nQLX Interface: 11.8.18\nNov  5 2019");
    EXPECT_EQ(child(dialog, "Label3")->toolTip(), configPath());
    // The configuration path reads like any text, not greyed out.
    EXPECT_EQ(child(dialog, "Label3")->palette().color(QPalette::WindowText),
              dialog.palette().color(QPalette::WindowText));

    // One click on the up arrow sends the new threshold at once and steps the label by 10, from 50
    // to 60.
    child<QToolButton>(dialog, "TriggerScrollUp")->click();
    EXPECT_EQ(takeCommands(), QByteArrayList{"o60T"});
    EXPECT_EQ(labelText(dialog, "LoadThres"), "60");

    // MaxVel is a display: clicking it shows exactly one message and no editor.
    QTest::mouseClick(child(dialog, "MaxVel"), Qt::LeftButton);
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->shown()[0].caption, "Not an edit box");

    child<QAbstractButton>(dialog, "ShutDown")->click();
    EXPECT_EQ(takeCommands(), QByteArrayList{"oP"});

    // A status message arriving while the dialog is up must still leave the status bar paintable;
    // grab() renders it on the offscreen platform.
    serial->deliver("\x4c@#");
    EXPECT_FALSE(child(dialog, "StatusBar1")->grab().isNull());
}

TEST_F(SetupWidgetsTest, ClosingTheSetupDialogAsksAndWritesOnTheWayOut)
{
    // The dialog comes from QtDriverWindows, so closing it goes through the driver's form-close
    // path rather than a bare hide.
    driver::QtDriverWindows windows(*qlx, nullptr);
    driver::SetupDialog& dialog = windows.setupDialog();
    dialog.show();
    // Changing a motion setting leaves unsaved changes, which is what makes the close ask. Its
    // command is discarded so that only the closing's commands are checked.
    child<QToolButton>(dialog, "MeasureSpeedScrollDown")->click();
    takeCommands();

    // Cancel keeps the dialog open. The later No closes it without saving but still sends the
    // closing command.
    messages->scriptAnswer(MessageAnswer::Cancel);
    dialog.close(); // the title bar's button asks like Close
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->shown()[0].caption, "WARNING: Changes not saved");

    messages->scriptAnswer(MessageAnswer::No);
    child<QAbstractButton>(dialog, "TransparentButton4")->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(takeCommands(), QByteArrayList{"A"}); // FormClose after a motion setting
}

TEST_F(SetupWidgetsTest, TrayIconFollowsTheLinkAndItsMenuForwards)
{
    // The tray is built from the driver's current link state. The fixture's driver already has a
    // logged-in reply, so the tip reads as responding.
    driver::SetupTrayIcon tray(*qlx);
    EXPECT_EQ(tray.icon()->toolTip(), "QLX interface installed, QLX responding and logged in");
    EXPECT_FALSE(tray.icon()->icon().isNull());

    // The menu is checked as text, with separators written as a dash, so both the order and the
    // grouping of the entries are fixed.
    const QList<QAction*> items = tray.popupMenu()->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0]->text(), "QLX &Setup");
    EXPECT_EQ(items[1]->text(), "&Graph Visible");
    EXPECT_TRUE(items[2]->isSeparator());
    EXPECT_EQ(items[3]->text(), "Calibration");
    QStringList calibration;
    for (const QAction* a : items[3]->menu()->actions())
        calibration.append(a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(calibration,
              (QStringList{"Verify Probe Calibration", "-", "Calibrate EFM", "Calibrate Probe", "Calibrate SCALE"}));

    // Events are processed before the count is read, so the action's handler has reached the
    // windows by then.
    items[1]->trigger();
    QApplication::processEvents();
    EXPECT_EQ(windows.graphShown, 1);

    // Losing the fixture's port updates the tip without any call on the tray, so the icon follows
    // the driver's link state.
    serial->vanish("ttyS0");
    EXPECT_EQ(tray.icon()->toolTip(), "Serial port not available");
}

TEST_F(SetupWidgetsTest, ProbeWizardWindowShowsItsPagesAndForwards)
{
    // The wizard object and its window are separate: the window shows the wizard's fields and
    // forwards clicks to it. The mass of 1000 steps by 50 to 1050.
    driver::TAutoCalibrate wizard(qlx.get());
    wizard.SpinEdit1.set(1000);
    driver::AutoCalibrateDialog dialog(*qlx, wizard);
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.windowTitle(), "Auto Calibration");
    EXPECT_EQ(driver::wizardPageName(dialog.currentPage()), "TabSheet5");
    EXPECT_EQ(labelText(dialog, "SpinEdit1"), "1000");
    child<QToolButton>(dialog, "UpDown1Up")->click();
    EXPECT_EQ(labelText(dialog, "SpinEdit1"), "1050");
    takeCommands();

    // Continue sends the mass the window shows, 1050, and moves from TabSheet5 to TabSheet1.
    pageButton(dialog, "Continue")->click();
    EXPECT_EQ(driver::wizardPageName(dialog.currentPage()), "TabSheet1");
    EXPECT_EQ(takeCommands(), (QByteArrayList{"o", "1050E"}));

    // Cancel from the window rejects the dialog and sends the same two commands as the wizard's
    // CancelClick in WizardFlowTest.
    child<QPushButton>(dialog, "CancelButton")->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(takeCommands(), (QByteArrayList{"o", "L"}));
}

TEST_F(SetupWidgetsTest, ScaleWizardWindowShowsTheGauges)
{
    driver::TForm4 wizard(qlx.get());
    driver::ScaleCalibrateDialog dialog(*qlx, wizard);
    dialog.show();
    // The title is compared exactly, trailing space included.
    EXPECT_EQ(dialog.windowTitle(), "Scale Calibration ");
    EXPECT_EQ(driver::wizardPageName(dialog.currentPage()), "TabSheet4");
    // Continue sends this wizard's mass of 50. OK on the first stage then sends "oa" and shows
    // that stage's gauge.
    pageButton(dialog, "Continue")->click();
    pageButton(dialog, "OK")->click();
    EXPECT_EQ(takeCommands(), (QByteArrayList{"o", "50E", "oa"}));
    auto* stage1 = child<QProgressBar>(dialog, "CGauge2");
    EXPECT_TRUE(stage1->isVisible());

    // Progress replies reach only the wizard registered in Wizards.ScaleCalibrate. The pointer is
    // cleared afterwards so the driver holds nothing that points at this stack object once the
    // test ends.
    qlx->Wizards.ScaleCalibrate = &wizard; // as the setup dialog's handler registers it
    serial->deliver("3d#");
    // The reply puts the gauge at 3 of a maximum of 7.
    EXPECT_EQ(stage1->value(), 3);
    EXPECT_EQ(stage1->maximum(), 7);
    qlx->Wizards.ScaleCalibrate = nullptr;
}

TEST_F(SetupWidgetsTest, EfmWizardRunsModallyFromTheSetupButton)
{
    driver::QtDriverWindows windows(*qlx, nullptr);
    QStringList pages;
    // TransparentButton6Click runs the wizard modally and blocks. The zero-delay timer fires
    // inside that modal loop, drives the dialog and cancels it, so the call can return.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<driver::WizardDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Calibrate EFM");
        pages.append(driver::wizardPageName(dialog->currentPage()));
        // The reply takes effect only on the next Timer1 tick, which moves TabSheet1 to TabSheet4.
        serial->deliver("W#");
        qlx->Timer1Timer();
        pages.append(driver::wizardPageName(dialog->currentPage()));
        pageButton(*dialog, "OK  >>")->click();
        pages.append(driver::wizardPageName(dialog->currentPage()));
        pageButton(*dialog, "Cancel")->click();
    });
    qlx->TransparentButton6Click();
    EXPECT_EQ(pages, (QStringList{"TabSheet1", "TabSheet4", "TabSheet2"}));
    // The commands come in the order the steps sent them: on opening, on the tick, on OK and on
    // Cancel.
    EXPECT_EQ(takeCommands(), (QByteArrayList{"w", "o", "ok", "o"}));
    EXPECT_FALSE(qlx->Wizards.EfmCalibrationOpened);
}
