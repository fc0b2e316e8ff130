/*
 * Builds the tray icon and its pop-up menu, whose items call the driver's menu handlers, and keeps
 * both in step with the driver. stateChanged re-applies the enabled and visible flags to the
 * items, and linkStateChanged updates the picture, tip and visibility. A double click or a context
 * request on the icon goes to the driver's tray callback rather than opening the menu directly.
 * The menu has no Qt parent and is owned through a unique_ptr, while the tray icon is a child of
 * this object.
 */
#include "driver/ui/SetupTrayIcon.h"

#include "driver/protocol/TQLX32.h"
#include "driver/ui/SetupPictures.h"

#include <QMenu>
#include <QSystemTrayIcon>

namespace qlx::driver {
namespace {

void applyState(QAction* action, const MenuItemControl& state)
{
    action->setEnabled(state.enabled);
    action->setVisible(state.visible);
}

} // namespace

// The closing refresh() makes the menu and picture match the driver before any signal arrives.
SetupTrayIcon::SetupTrayIcon(TQLX32& driver, QObject* parent)
    : QObject(parent), driver_(driver), icon_(new QSystemTrayIcon(this)), PopupMenu1(std::make_unique<QMenu>())
{
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Setup = item(PopupMenu1.get(), QStringLiteral("Setup"), QStringLiteral("QLX &Setup"),
                 [this] { driver_.SetupClick(); });
    ShowGraph = item(PopupMenu1.get(), QStringLiteral("ShowGraph"), QStringLiteral("&Graph Visible"),
                     [this] { driver_.ShowGraphClick(); });
    PopupMenu1->addSeparator();
    Calibrate = PopupMenu1->addMenu(QStringLiteral("Calibration"));
    Calibrate->setObjectName(QStringLiteral("Calibrate"));
    CheckLoadcell = item(Calibrate, QStringLiteral("CheckLoadcell"), QStringLiteral("Verify Probe Calibration"),
                         [this] { driver_.CheckLoadcellClick(); });
    Calibrate->addSeparator();
    EFM1 = item(Calibrate, QStringLiteral("EFM1"), QStringLiteral("Calibrate EFM"), [this] { driver_.EFM1Click(); });
    Loadcell1 = item(Calibrate, QStringLiteral("Loadcell1"), QStringLiteral("Calibrate Probe"),
                     [this] { driver_.Loadcell1Click(); });
    CalibrateSCALE1 = item(Calibrate, QStringLiteral("CalibrateSCALE1"), QStringLiteral("Calibrate SCALE"),
                           [this] { driver_.CalibrateSCALE1Click(); });

    // Only double clicks and context requests reach the driver; single and middle clicks are
    // dropped.
    connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick)
            driver_.TrayCallback(TQLX32::TrayLeftDoubleClick);
        else if (reason == QSystemTrayIcon::Context)
            driver_.TrayCallback(TQLX32::TrayRightButtonUp);
    });
    connect(&driver_, &TQLX32::stateChanged, this, &SetupTrayIcon::refreshMenu);
    connect(&driver_, &TQLX32::linkStateChanged, this, &SetupTrayIcon::refreshPicture);
    refresh();
}

SetupTrayIcon::~SetupTrayIcon() = default;

QAction* SetupTrayIcon::item(QMenu* menu, const QString& name, const QString& caption, std::function<void()> handler)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    // Queued: a wizard opened from the menu runs its modal loop after the
    // menu has closed.
    connect(action, &QAction::triggered, this, std::move(handler), Qt::QueuedConnection);
    return action;
}

void SetupTrayIcon::refresh()
{
    refreshMenu();
    refreshPicture();
}

void SetupTrayIcon::refreshMenu()
{
    applyState(Setup, driver_.Controls.Setup);
    applyState(ShowGraph, driver_.Controls.ShowGraph);
    // The driver keeps only an enabled flag for the submenu. It is set on both the menu and its
    // entry in the parent menu, so the entry is greyed out and cannot be opened.
    Calibrate->setEnabled(driver_.Controls.Calibrate.enabled);
    Calibrate->menuAction()->setEnabled(driver_.Controls.Calibrate.enabled);
    applyState(CheckLoadcell, driver_.Controls.CheckLoadcell);
    applyState(EFM1, driver_.Controls.EFM1);
    applyState(Loadcell1, driver_.Controls.Loadcell1);
    applyState(CalibrateSCALE1, driver_.Controls.CalibrateSCALE1);
}

void SetupTrayIcon::refreshPicture()
{
    // The picture is drawn only when the link state it shows has changed.
    const TrayIconState& state = driver_.Controls.TrayIcon;
    // shownPicture_ is empty until the first call, so the first refresh always sets an icon.
    if (!shownPicture_ || *shownPicture_ != state.picture) {
        icon_->setIcon(trayPicture(state.picture));
        shownPicture_ = state.picture;
    }
    // The tip and visibility are likewise only touched when they differ from what the icon already
    // has.
    if (icon_->toolTip() != state.tip)
        icon_->setToolTip(state.tip);
    // The icon shows only when the driver has added it and the platform reports a system tray.
    const bool visible = state.added && QSystemTrayIcon::isSystemTrayAvailable();
    if (icon_->isVisible() != visible)
        icon_->setVisible(visible);
}

// The refresh makes the items reflect the driver's state at the moment of opening. activateWindow
// makes the menu the active window so that it receives keyboard input.
void SetupTrayIcon::popup(const QPoint& at)
{
    refresh();
    PopupMenu1->popup(at);
    PopupMenu1->activateWindow();
}

} // namespace qlx::driver
