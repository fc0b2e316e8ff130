// The main window comes back where the user left it: its place and size,
// maximised or not, and which of the DEVICE CONTROL and CONFIGURATION panels
// were open (MainWindowPlacement.h, a section of the settings file).
#include "studio/ui/QLXStudioMainWindow.h"

#include "studio/app/MainWindowPlacement.h"
#include "studio/model/QLXError.h"
#include "studio/ui/CategoryPanel.h"

#include <QScreen>

namespace qlx::studio {

void QLXStudioMainWindow::restorePlacement()
{
    const std::optional<TMainWindowPlacement> placement = ReadMainWindowPlacement(FForm->SettingsFilename());
    if (!placement)
        return; // a first start: the window's own size, centred
    if (QScreen* shownOn = screen()) {
        const QSize frame = frameGeometry().size() - geometry().size();
        const QRect fitted =
            FittedToDesktop(placement->NormalGeometry, frame, shownOn->availableGeometry(), minimumSize());
        resize(fitted.size());
        move(fitted.topLeft());
    }
    if (placement->Maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    for (auto [id, open] : {std::pair{TCategoryPanel::DeviceControl, placement->DeviceControlOpen},
                            std::pair{TCategoryPanel::Configuration, placement->ConfigurationOpen}})
        if (!open && !panel(id).isCollapsed())
            handle([this, id = id] { FForm->CategoryPanelCollapse(id); });
}

void QLXStudioMainWindow::savePlacement()
{
    TMainWindowPlacement placement;
    const QRect inside = normalGeometry();
    // Where the frame begins: the inside's place less the frame's top and left.
    const QPoint frameOffset = geometry().topLeft() - frameGeometry().topLeft();
    placement.NormalGeometry = QRect(inside.topLeft() - frameOffset, inside.size());
    placement.Maximized = isMaximized();
    // While a series is held the two panels are closed by the workflow, not
    // by the user: what was chosen before stays.
    const std::optional<TMainWindowPlacement> before = ReadMainWindowPlacement(FForm->SettingsFilename());
    if (FForm->MeasurementSeries().empty()) {
        placement.DeviceControlOpen = !FForm->CategoryPnlDeviceControl.Collapsed;
        placement.ConfigurationOpen = !FForm->CategoryPnlConfiguration.Collapsed;
    } else if (before) {
        placement.DeviceControlOpen = before->DeviceControlOpen;
        placement.ConfigurationOpen = before->ConfigurationOpen;
    }
    try {
        WriteMainWindowPlacement(FForm->SettingsFilename(), placement);
    } catch (const EQLXError&) {
        // A settings file that cannot be read or written keeps the window's
        // defaults for the next start; the settings' own saves tell the user.
    }
}

} // namespace qlx::studio
