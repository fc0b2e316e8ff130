#pragma once
// The windows the main window opens modally. The workbench opens its real
// dialogs; logic tests hand in a fake that plays the user.

#include "studio/model/QLXTypes.h"

#include <QStringList>
#include <memory>

namespace qlx::studio {

class TClassRegister;
class TQLXMeasurementConfigurations;
class TQLXMeasurementEvaluationConfiguration;
class TQLXStudioSettings;

class IMainFormDialogs {
public:
    virtual ~IMainFormDialogs() = default;

    // One measurement in the execution dialog, placed at the window's lower
    // left corner; true with the curve when it ended with OK.
    virtual bool ExecuteMeasurement(TDataPoints& ADataPoints, TDisplacementResolution ADisplacementResolution) = 0;
    virtual void ShowProtocol(const QStringList& AProtocol) = 0;

    // The configuration editor; none when cancelled.
    virtual std::unique_ptr<TQLXMeasurementEvaluationConfiguration>
    CreateNewConfiguration(const TClassRegister& AClassRegister,
                           const TQLXMeasurementConfigurations& AQLXMeasurementConfigurations) = 0;
    virtual std::unique_ptr<TQLXMeasurementEvaluationConfiguration>
    CreateNewConfigurationFromTemplate(const TClassRegister& AClassRegister,
                                       const TQLXMeasurementEvaluationConfiguration& ATemplate,
                                       const TQLXMeasurementConfigurations& AQLXMeasurementConfigurations) = 0;
    // Changes the configuration in place when saved.
    virtual bool EditConfiguration(const TClassRegister& AClassRegister,
                                   TQLXMeasurementEvaluationConfiguration& AQLXMeasurementEvaluationConfiguration) = 0;

    virtual void ShowAppSettings(TQLXStudioSettings& AQLXStudioSettings, const QString& AAppSettingsFolder) = 0;
};

} // namespace qlx::studio
