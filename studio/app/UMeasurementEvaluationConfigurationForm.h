#pragma once
// The configuration editor's logic: a private working copy of the evaluation
// part of a configuration, the state of every control of the dialog and its
// handlers. The Qt dialog (studio/ui/MeasurementEvaluationConfigurationDialog.h)
// renders this state and forwards the user's actions.

#include "studio/app/FormControls.h"
#include "studio/app/IConfigurationEditor.h"

#include <QObject>
#include <functional>

namespace qlx::studio {

class TClassRegister;

enum class TConfigurationEditorMode { NewConfiguration, NewConfigurationFromTemplate, EditConfiguration };

// How the dialog was closed: not yet, by Save, by a confirmed Cancel.
enum class TModalResult { None, Save, Cancel };

class TMeasurementEvaluationConfigurationForm final : public QObject, public IConfigurationEditor {
    Q_OBJECT
public:
    // Shows the dialog modally for the form and returns when it has closed.
    using TShowModal = std::function<void(TMeasurementEvaluationConfigurationForm&)>;

    // The register is not owned and must outlive the form.
    TMeasurementEvaluationConfigurationForm(const TClassRegister& AClassRegister, TShowModal AShowModal);
    ~TMeasurementEvaluationConfigurationForm() override;

    bool CreateNewConfiguration(
        std::unique_ptr<TQLXMeasurementEvaluationConfiguration>& AQLXMeasurementEvaluationConfiguration,
        const TQLXMeasurementConfigurations& AQLXMeasurementConfigurations) override;
    bool CreateNewConfigurationFromTemplate(
        std::unique_ptr<TQLXMeasurementEvaluationConfiguration>& AQLXMeasurementEvaluationConfiguration,
        const TQLXMeasurementEvaluationConfiguration& AQLXMeasurementEvaluationConfigurationTemplate,
        const TQLXMeasurementConfigurations& AQLXMeasurementConfigurations) override;
    bool EditConfiguration(TQLXMeasurementEvaluationConfiguration& AQLXMeasurementEvaluationConfiguration) override;
    void SetNewConfigurationWriter(TNewConfigurationWriter AWriter) override;

    TConfigurationEditorMode Mode() const { return FMode; }
    // The window caption of the mode.
    QString Caption() const;
    // What the controls edit; nothing outside the dialog sees it before Save.
    const TQLXMeasurementEvaluationConfiguration& WorkingConfiguration() const
    {
        return *FQLXMeasurementEvaluationConfiguration;
    }

    // Handlers. The window first puts the user's input into the control's
    // field (the name's text, the memo's lines, a list's selection).
    void EdtConfigurationNameChange();
    void EdtConfigurationNameExit();
    void MemoCommentExit();
    void SpeedBtnDisplacementResolutionClick(TSpeedButtonControl& Sender);
    void BitBtnAddEvaluationClick();
    void BitBtnRemoveEvaluationClick();
    void ListBoxAddedEvaluationsClick();
    void BitBtnSaveConfigurationClick();
    void BitBtnCancelClick();

    TEditControl EdtConfigurationName;
    TMemoControl MemoComment;
    TSpeedButtonControl SpeedBtnDisplacementResolution05{.Down = true};
    TSpeedButtonControl SpeedBtnDisplacementResolution01;
    TSpeedButtonControl SpeedBtnDisplacementResolution001;
    TListBoxControl ListBoxAvailableEvaluations;
    TListBoxControl ListBoxAddedEvaluations;
    TListViewControl ListViewEvaluationParameterInformation;
    TButtonControl BitBtnSaveConfiguration{.Enabled = false};
    TModalResult ModalResult = TModalResult::None;

signals:
    // A name was refused: the window selects the name field's whole text
    // and puts the focus back into it.
    void ConfigurationNameRefused();

private:
    bool ShowModalWith(TConfigurationEditorMode AMode,
                       std::unique_ptr<TQLXMeasurementEvaluationConfiguration> AWorkingConfiguration,
                       const TQLXMeasurementConfigurations* AQLXMeasurementConfigurations);
    void ShowConfiguration();
    void ShowEvaluationParameters();
    void UpdateSaveButton();
    // The name field's trimmed text becomes the working name unless another
    // configuration has it; false (and the user told) when refused.
    bool AcceptConfigurationName();
    bool IsNameOfAnotherConfiguration(const QString& AName) const;

    const TClassRegister& FClassRegister;
    TShowModal FShowModal;
    TConfigurationEditorMode FMode = TConfigurationEditorMode::NewConfiguration;
    std::unique_ptr<TQLXMeasurementEvaluationConfiguration> FQLXMeasurementEvaluationConfiguration;
    const TQLXMeasurementConfigurations* FQLXMeasurementConfigurations = nullptr; // none when editing
    TNewConfigurationWriter FNewConfigurationWriter;
};

} // namespace qlx::studio
