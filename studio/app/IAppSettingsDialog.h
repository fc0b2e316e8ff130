#pragma once
// How the main window opens the settings dialog: modally, with the settings
// object, which the dialog changes in place. The Qt dialog
// (studio/ui/QtAppSettingsDialog.h) shows it; main window tests hand in a
// fake that changes the settings as a user would.

#include <QString>

namespace qlx::studio {

class TQLXStudioSettings;

class IAppSettingsDialog {
public:
    virtual ~IAppSettingsDialog() = default;
    // Returns when the user has closed the dialog; every change is already
    // in the settings then.
    virtual void ShowModal(TQLXStudioSettings& AQLXStudioSettings, const QString& AAppSettingsFolder) = 0;
};

} // namespace qlx::studio
