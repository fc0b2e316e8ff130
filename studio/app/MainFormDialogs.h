#pragma once
// The windows the main window opens modally. The workbench opens its real
// dialogs; logic tests hand in a fake that plays the user.

#include <QStringList>
#include <memory>

namespace qlx::studio {

class IConfigurationEditor;
class TClassRegister;
class TMeasurementExecutionForm;
class TQLXStudioSettings;

class IMainFormDialogs {
public:
    virtual ~IMainFormDialogs() = default;

    // Shows the execution dialog of AExecution modally at the window's lower
    // left corner; returns when its modal result is set (the dialog's logic
    // decides that, the window only shows it).
    virtual void ShowMeasurementExecution(TMeasurementExecutionForm& AExecution) = 0;
    virtual void ShowProtocol(const QStringList& AProtocol) = 0;

    // The configuration editor, made for one use with the window's classes.
    virtual std::unique_ptr<IConfigurationEditor> CreateConfigurationEditor(const TClassRegister& AClassRegister) = 0;

    virtual void ShowAppSettings(TQLXStudioSettings& AQLXStudioSettings, const QString& AAppSettingsFolder) = 0;
};

} // namespace qlx::studio
