#pragma once
// The settings dialog as the main window opens it: a fresh dialog for each
// showing, modal over the owner, with Qt's folder picker and the desktop's
// file manager.

#include "studio/app/IAppSettingsDialog.h"

#include <QPointer>
#include <QWidget>

namespace qlx::studio {

class QtAppSettingsDialog final : public IAppSettingsDialog {
public:
    explicit QtAppSettingsDialog(QWidget* AOwner) : FOwner(AOwner) {}
    void ShowModal(TQLXStudioSettings& AQLXStudioSettings, const QString& AAppSettingsFolder) override;

private:
    QPointer<QWidget> FOwner;
};

} // namespace qlx::studio
