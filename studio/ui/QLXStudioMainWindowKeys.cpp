// The main window's keys: a shortcut for each main action, shown in the
// button's tool tip and in the help window (F1), and "About".
#include "studio/ui/QLXStudioMainWindow.h"

#include "common/MessageSeam.h"
#include "studio/app/AboutText.h"
#include "studio/ui/CategoryPanel.h"

#include <QPushButton>
#include <QShortcut>

namespace qlx::studio {

// The buttons are found by object name, so they must exist before this runs. The order of the
// calls is the order in which the help window lists the keys.
void QLXStudioMainWindow::buildShortcuts()
{
    addButtonShortcut("BitBtnOneMeasurement", TCategoryPanel::Measurement, QKeySequence(Qt::Key_F5),
                      QStringLiteral("Measure one fruit (ONE)"));
    addButtonShortcut("BitBtnAllMeasurements", TCategoryPanel::Measurement, QKeySequence(Qt::Key_F6),
                      QStringLiteral("Measure all fruits; pause, continue (ALL)"));
    addButtonShortcut("BitBtnExportSummaryData", TCategoryPanel::Summary, QKeySequence(Qt::CTRL | Qt::Key_E),
                      QStringLiteral("Export the summary (EXP)"));
    addButtonShortcut("BitBtnReportSeries", TCategoryPanel::Summary, QKeySequence(Qt::CTRL | Qt::Key_P),
                      QStringLiteral("Series report as PDF (PDF)"));
    addButtonShortcut("BitBtnOpenSeries", TCategoryPanel::Configuration, QKeySequence(Qt::CTRL | Qt::Key_O),
                      QStringLiteral("Open a stored series"));
    addButtonShortcut("BitBtnAppSettings", TCategoryPanel::DeviceControl, QKeySequence(Qt::CTRL | Qt::Key_Comma),
                      QStringLiteral("Application settings (APP SETUP)"));
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), QStringLiteral("Quit"), [this] { close(); });
    addShortcut(QKeySequence(Qt::Key_F1), QStringLiteral("This help"), [this] { showHelp(); });
}

void QLXStudioMainWindow::addShortcut(const QKeySequence& AKey, const QString& AAction,
                                      const std::function<void()>& AAct)
{
    // The shortcut is a child of the window, so with Qt's default context it fires while the
    // window is active. The key and its wording go to FShortcuts, which showHelp hands to the help
    // window.
    auto* shortcut = new QShortcut(AKey, this);
    connect(shortcut, &QShortcut::activated, this, AAct);
    FShortcuts.append({AKey, AAction});
}

void QLXStudioMainWindow::addButtonShortcut(const char* AButton, TCategoryPanel APanel, const QKeySequence& AKey,
                                            const QString& AAction)
{
    auto* button = findChild<QPushButton*>(QString::fromLatin1(AButton));
    Q_ASSERT(button);
    // renderButton reads this map to add the key to the button's tool tip.
    FShortcutOf.insert(button, AKey);
    addShortcut(AKey, AAction, [this, button, APanel] { pressByShortcut(button, APanel); });
}

void QLXStudioMainWindow::pressByShortcut(QPushButton* AButton, TCategoryPanel APanel)
{
    // A disabled panel ignores the key. A collapsed one is opened through handle, so the window is
    // drawn again and then reread.
    if (panel(APanel).isCollapsed()) {
        if (!panel(APanel).isEnabled())
            return;
        handle([this, APanel] { FForm->CategoryPanelExpand(APanel); });
        if (panel(APanel).isCollapsed())
            return; // refused, and the form has said why
    }
    // A button that the last render disabled or hid ignores its key, just as it ignores a click.
    if (!AButton->isEnabled() || !AButton->isVisibleTo(this))
        return;
    // Focus comes first, so an edit under way ends before the button acts.
    AButton->setFocus(Qt::ShortcutFocusReason);
    // "Open series…" carries a menu, so its key opens the menu and the user still chooses between
    // a folder and files.
    if (AButton->menu())
        AButton->showMenu();
    else
        AButton->click();
}

void QLXStudioMainWindow::showHelp()
{
    // With WA_DeleteOnClose, closing the help deletes it and the QPointer becomes null, so the
    // next F1 builds a new one from the current key list. While it stays open, F1 only raises it.
    if (!FHelpWindow) {
        FHelpWindow = new HelpWindow(FShortcuts, [this] { showAbout(); }, this);
        FHelpWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    FHelpWindow->show();
    FHelpWindow->raise();
    FHelpWindow->activateWindow();
}

void QLXStudioMainWindow::showAbout()
{
    // FAboutText is whatever setAboutText last stored.
    showMessage(AboutCaption(), FAboutText, MessageIcon::Information);
}

} // namespace qlx::studio
