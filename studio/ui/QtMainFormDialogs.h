#pragma once
// The windows the main window opens, as Qt dialogs over it: the execution
// dialog, the protocol window, the configuration editor and the settings
// dialog.

#include "studio/app/MainFormDialogs.h"

#include <QPointer>
#include <QWidget>

namespace qlx::studio {

class IQLX;

class QtMainFormDialogs final : public IMainFormDialogs {
public:
    // AQLX is the binding the main window owns; it outlives every dialog.
    explicit QtMainFormDialogs(IQLX& AQLX) : FQLX(AQLX) {}

    // The main window, once it exists.
    void SetOwner(QWidget* AOwner) { FOwner = AOwner; }

    bool ExecuteMeasurement(TDataPoints& ADataPoints, TDisplacementResolution ADisplacementResolution) override;
    void ShowProtocol(const QStringList& AProtocol) override;
    std::unique_ptr<IConfigurationEditor> CreateConfigurationEditor(const TClassRegister& AClassRegister) override;
    void ShowAppSettings(TQLXStudioSettings& AQLXStudioSettings, const QString& AAppSettingsFolder) override;

private:
    IQLX& FQLX;
    QPointer<QWidget> FOwner;
};

} // namespace qlx::studio
