#pragma once
// The windows the main window opens, as Qt dialogs over it: the execution
// dialog, the protocol window, the configuration editor and the settings
// dialog.

#include "studio/app/MainFormDialogs.h"

#include <QPointer>
#include <QWidget>

namespace qlx::studio {

class QtMainFormDialogs final : public IMainFormDialogs {
public:
    // The main window, once it exists.
    void SetOwner(QWidget* AOwner) { FOwner = AOwner; }

    void ShowMeasurementExecution(TMeasurementExecutionForm& AExecution) override;
    void ShowProtocol(const QStringList& AProtocol) override;
    std::unique_ptr<IConfigurationEditor> CreateConfigurationEditor(const TClassRegister& AClassRegister) override;
    void ShowAppSettings(TQLXStudioSettings& AQLXStudioSettings, const QString& AAppSettingsFolder) override;

private:
    QPointer<QWidget> FOwner;
};

} // namespace qlx::studio
