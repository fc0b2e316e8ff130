#pragma once
// The windows the main window opens modally. The workbench opens its real
// dialogs; logic tests hand in a fake that plays the user.

#include "studio/model/QLXTypes.h"

#include <QStringList>
#include <memory>

namespace qlx::studio {

class IConfigurationEditor;
class TClassRegister;
class TQLXStudioSettings;

class IMainFormDialogs {
public:
    virtual ~IMainFormDialogs() = default;

    // One measurement in the execution dialog, placed at the window's lower
    // left corner; true with the curve when it ended with OK.
    virtual bool ExecuteMeasurement(TDataPoints& ADataPoints, TDisplacementResolution ADisplacementResolution) = 0;
    virtual void ShowProtocol(const QStringList& AProtocol) = 0;

    // The configuration editor, made for one use with the window's classes.
    virtual std::unique_ptr<IConfigurationEditor> CreateConfigurationEditor(const TClassRegister& AClassRegister) = 0;

    virtual void ShowAppSettings(TQLXStudioSettings& AQLXStudioSettings, const QString& AAppSettingsFolder) = 0;
};

} // namespace qlx::studio
