/*
 * Opens the measurement evaluation configuration editor over the main window. Each public call
 * builds a fresh form and hands it to a mode that decides what the form does. The form shows its
 * window through the callback given to it, and the configuration writer set earlier is passed on
 * to every form built after it.
 */
#include "studio/ui/QtConfigurationEditor.h"

#include "studio/app/UMeasurementEvaluationConfigurationForm.h"
#include "studio/ui/MeasurementEvaluationConfigurationDialog.h"

namespace qlx::studio {

QtConfigurationEditor::QtConfigurationEditor(const TClassRegister& AClassRegister, QWidget* AOwner)
    : FClassRegister(AClassRegister), FOwner(AOwner)
{
}

bool QtConfigurationEditor::ShowEditor(const std::function<bool(TMeasurementEvaluationConfigurationForm&)>& AMode) const
{
    // The callback builds a new dialog over the owner each time the form asks for it and blocks
    // until that dialog closes; FOwner is a QPointer, so an owner already destroyed gives a dialog
    // with no parent.
    TMeasurementEvaluationConfigurationForm form(FClassRegister, [this](TMeasurementEvaluationConfigurationForm& AForm) {
        MeasurementEvaluationConfigurationDialog dialog(AForm, FOwner);
        dialog.exec();
    });
    // Without this, a form would not get the writer set through SetNewConfigurationWriter.
    form.SetNewConfigurationWriter(FNewConfigurationWriter);
    return AMode(form);
}

bool QtConfigurationEditor::CreateNewConfiguration(
    std::unique_ptr<TQLXMeasurementEvaluationConfiguration>& AQLXMeasurementEvaluationConfiguration,
    const TQLXMeasurementConfigurations& AQLXMeasurementConfigurations)
{
    // The lambda captures the caller's arguments by reference, which is sound because ShowEditor
    // runs it before returning; the answer is whatever the form's method returns.
    return ShowEditor([&](TMeasurementEvaluationConfigurationForm& AForm) {
        return AForm.CreateNewConfiguration(AQLXMeasurementEvaluationConfiguration, AQLXMeasurementConfigurations);
    });
}

bool QtConfigurationEditor::CreateNewConfigurationFromTemplate(
    std::unique_ptr<TQLXMeasurementEvaluationConfiguration>& AQLXMeasurementEvaluationConfiguration,
    const TQLXMeasurementEvaluationConfiguration& AQLXMeasurementEvaluationConfigurationTemplate,
    const TQLXMeasurementConfigurations& AQLXMeasurementConfigurations)
{
    return ShowEditor([&](TMeasurementEvaluationConfigurationForm& AForm) {
        return AForm.CreateNewConfigurationFromTemplate(AQLXMeasurementEvaluationConfiguration,
                                                        AQLXMeasurementEvaluationConfigurationTemplate,
                                                        AQLXMeasurementConfigurations);
    });
}

bool QtConfigurationEditor::EditConfiguration(TQLXMeasurementEvaluationConfiguration& AQLXMeasurementEvaluationConfiguration)
{
    return ShowEditor([&](TMeasurementEvaluationConfigurationForm& AForm) {
        return AForm.EditConfiguration(AQLXMeasurementEvaluationConfiguration);
    });
}

} // namespace qlx::studio
