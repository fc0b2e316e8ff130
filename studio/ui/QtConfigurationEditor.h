#pragma once
// The configuration editor as the main window opens it: each call shows a
// fresh editor window modally over the owner.

#include "studio/app/IConfigurationEditor.h"

#include <QPointer>
#include <QWidget>

namespace qlx::studio {

class TClassRegister;
class TMeasurementEvaluationConfigurationForm;

class QtConfigurationEditor final : public IConfigurationEditor {
public:
    // The register is not owned and must outlive the editor.
    QtConfigurationEditor(const TClassRegister& AClassRegister, QWidget* AOwner);

    bool CreateNewConfiguration(
        std::unique_ptr<TQLXMeasurementEvaluationConfiguration>& AQLXMeasurementEvaluationConfiguration,
        const TQLXMeasurementConfigurations& AQLXMeasurementConfigurations) override;
    bool CreateNewConfigurationFromTemplate(
        std::unique_ptr<TQLXMeasurementEvaluationConfiguration>& AQLXMeasurementEvaluationConfiguration,
        const TQLXMeasurementEvaluationConfiguration& AQLXMeasurementEvaluationConfigurationTemplate,
        const TQLXMeasurementConfigurations& AQLXMeasurementConfigurations) override;
    bool EditConfiguration(TQLXMeasurementEvaluationConfiguration& AQLXMeasurementEvaluationConfiguration) override;
    void SetNewConfigurationWriter(TNewConfigurationWriter AWriter) override { FNewConfigurationWriter = std::move(AWriter); }

private:
    bool ShowEditor(const std::function<bool(TMeasurementEvaluationConfigurationForm&)>& AMode) const;

    const TClassRegister& FClassRegister;
    QPointer<QWidget> FOwner;
    TNewConfigurationWriter FNewConfigurationWriter;
};

} // namespace qlx::studio
