/*
 * Edits the evaluation part of a measurement configuration on a private working copy. Each public
 * entry point hands ShowModalWith a mode and a working configuration. ShowModalWith fills the
 * controls, runs the dialog through FShowModal and reports whether it closed with Save. While the
 * dialog is open, the handlers change only the working copy and the control fields. Afterwards the
 * entry point moves the copy out, or copies it back into the caller's object, and puts a fresh
 * empty configuration in its place.
 */
#include "studio/app/UMeasurementEvaluationConfigurationForm.h"

#include "common/MessageSeam.h"
#include "studio/app/EvaluationCopy.h"
#include "studio/model/UClassRegister.h"

#include <QLocale>
#include <QRegularExpression>

namespace qlx::studio {

TMeasurementEvaluationConfigurationForm::TMeasurementEvaluationConfigurationForm(const TClassRegister& AClassRegister,
                                                                                 TShowModal AShowModal)
    : FClassRegister(AClassRegister)
    , FShowModal(std::move(AShowModal))
    , FQLXMeasurementEvaluationConfiguration(std::make_unique<TQLXMeasurementEvaluationConfiguration>())
{
    // Filled once here. BitBtnAddEvaluationClick reads the selected caption from this list by
    // index.
    ListBoxAvailableEvaluations.Items = FClassRegister.GetClassCaptions();
}

TMeasurementEvaluationConfigurationForm::~TMeasurementEvaluationConfigurationForm() = default;

void TMeasurementEvaluationConfigurationForm::SetNewConfigurationWriter(TNewConfigurationWriter AWriter)
{
    FNewConfigurationWriter = std::move(AWriter);
}

QString TMeasurementEvaluationConfigurationForm::Caption() const
{
    switch (FMode) {
    case TConfigurationEditorMode::NewConfigurationFromTemplate:
        return QStringLiteral("Create measurement evaluation configuration from template");
    case TConfigurationEditorMode::EditConfiguration:
        return QStringLiteral("Edit measurement evaluation configuration");
    case TConfigurationEditorMode::NewConfiguration:
        break;
    }
    return QStringLiteral("Create measurement evaluation configuration");
}

bool TMeasurementEvaluationConfigurationForm::CreateNewConfiguration(
    std::unique_ptr<TQLXMeasurementEvaluationConfiguration>& AQLXMeasurementEvaluationConfiguration,
    const TQLXMeasurementConfigurations& AQLXMeasurementConfigurations)
{
    // The out parameter is cleared first, so it is null whenever false is returned.
    AQLXMeasurementEvaluationConfiguration.reset();
    if (!ShowModalWith(TConfigurationEditorMode::NewConfiguration,
                       std::make_unique<TQLXMeasurementEvaluationConfiguration>(), &AQLXMeasurementConfigurations))
        return false;
    // The caller takes the working copy and an empty one replaces it, so the pointer that
    // WorkingConfiguration dereferences is never null between calls.
    AQLXMeasurementEvaluationConfiguration = std::exchange(FQLXMeasurementEvaluationConfiguration,
                                                           std::make_unique<TQLXMeasurementEvaluationConfiguration>());
    return true;
}

bool TMeasurementEvaluationConfigurationForm::CreateNewConfigurationFromTemplate(
    std::unique_ptr<TQLXMeasurementEvaluationConfiguration>& AQLXMeasurementEvaluationConfiguration,
    const TQLXMeasurementEvaluationConfiguration& AQLXMeasurementEvaluationConfigurationTemplate,
    const TQLXMeasurementConfigurations& AQLXMeasurementConfigurations)
{
    AQLXMeasurementEvaluationConfiguration.reset();
    auto working = CopyOf(AQLXMeasurementEvaluationConfigurationTemplate);
    // The name is cleared, so the save button stays disabled until a name is typed.
    working->SetName(QString());
    if (!ShowModalWith(TConfigurationEditorMode::NewConfigurationFromTemplate, std::move(working),
                       &AQLXMeasurementConfigurations))
        return false;
    AQLXMeasurementEvaluationConfiguration = std::exchange(FQLXMeasurementEvaluationConfiguration,
                                                           std::make_unique<TQLXMeasurementEvaluationConfiguration>());
    return true;
}

bool TMeasurementEvaluationConfigurationForm::EditConfiguration(
    TQLXMeasurementEvaluationConfiguration& AQLXMeasurementEvaluationConfiguration)
{
    // Passing nullptr means no list of other configurations, so the name check never refuses in
    // edit mode. The name field is disabled there as well.
    const bool saved = ShowModalWith(TConfigurationEditorMode::EditConfiguration,
                                     CopyOf(AQLXMeasurementEvaluationConfiguration), nullptr);
    // The caller's object changes only on Save; Cancel leaves it as it was.
    if (saved)
        CopyConfiguration(AQLXMeasurementEvaluationConfiguration, *FQLXMeasurementEvaluationConfiguration);
    // Replaced on both outcomes, so no edits linger into the next showing.
    FQLXMeasurementEvaluationConfiguration = std::make_unique<TQLXMeasurementEvaluationConfiguration>();
    return saved;
}

bool TMeasurementEvaluationConfigurationForm::ShowModalWith(
    TConfigurationEditorMode AMode, std::unique_ptr<TQLXMeasurementEvaluationConfiguration> AWorkingConfiguration,
    const TQLXMeasurementConfigurations* AQLXMeasurementConfigurations)
{
    FMode = AMode;
    FQLXMeasurementEvaluationConfiguration = std::move(AWorkingConfiguration);
    FQLXMeasurementConfigurations = AQLXMeasurementConfigurations;
    EdtConfigurationName.Enabled = AMode != TConfigurationEditorMode::EditConfiguration;
    ShowConfiguration();
    UpdateSaveButton();
    // Reset, so the result of an earlier showing is not read as this one's.
    ModalResult = TModalResult::None;
    FShowModal(*this);
    // The list is only known to be alive during the modal call, so the pointer is cleared once it
    // returns.
    FQLXMeasurementConfigurations = nullptr;
    return ModalResult == TModalResult::Save;
}

void TMeasurementEvaluationConfigurationForm::ShowConfiguration()
{
    const TQLXMeasurementEvaluationConfiguration& working = *FQLXMeasurementEvaluationConfiguration;
    EdtConfigurationName.Text = working.Name();
    // Assigning Text does not run the handler, so it is called by hand to bring the save button in
    // line.
    EdtConfigurationNameChange();
    // Any of CRLF, CR or LF splits the comment, so "a\r\nb\nc" gives three lines. MemoCommentExit
    // joins them back with CRLF.
    MemoComment.Lines = working.Comment().split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    const TDisplacementResolution resolution = working.DisplacementResolution();
    // Any resolution other than dr01 or dr001 shows as the 0.5 button, so exactly one of the three
    // is down.
    SpeedBtnDisplacementResolution05.Down = resolution != dr01 && resolution != dr001;
    SpeedBtnDisplacementResolution01.Down = resolution == dr01;
    SpeedBtnDisplacementResolution001.Down = resolution == dr001;
    // The whole control is reset, including its selection, so no index from the previous
    // configuration remains.
    ListBoxAddedEvaluations = {};
    for (const IQLXMeasurementEvaluationPtr& evaluation : working.Evaluations())
        ListBoxAddedEvaluations.Items.append(evaluation->GetClassCaption());
    ShowEvaluationParameters();
}

void TMeasurementEvaluationConfigurationForm::ShowEvaluationParameters()
{
    ListViewEvaluationParameterInformation.Rows.clear();
    const auto& evaluations = FQLXMeasurementEvaluationConfiguration->Evaluations();
    // With nothing selected, or an index past the last evaluation, the parameter view stays empty.
    if (!ListBoxAddedEvaluations.HasSelection() || std::size_t(ListBoxAddedEvaluations.ItemIndex) >= evaluations.size())
        return;
    const TQLXMeasurementEvaluationParameters& parameters =
        evaluations[std::size_t(ListBoxAddedEvaluations.ItemIndex)]->GetParameters();
    for (const TQLXMeasurementEvaluationParameter& parameter : parameters)
        ListViewEvaluationParameterInformation.Rows.append(
            {parameter.ParamName, parameter.ParamValue, parameter.ParamUnit, parameter.ParamDescription});
    // A single "-" row marks a selected evaluation that has no parameters, unlike the empty view
    // shown when nothing is selected.
    if (parameters.empty())
        ListViewEvaluationParameterInformation.Rows.append({QStringLiteral("-")});
}

void TMeasurementEvaluationConfigurationForm::UpdateSaveButton()
{
    // A name of only spaces does not count, and at least one evaluation is needed.
    BitBtnSaveConfiguration.Enabled = !EdtConfigurationName.Text.trimmed().isEmpty()
                                      && !FQLXMeasurementEvaluationConfiguration->Evaluations().empty();
}

void TMeasurementEvaluationConfigurationForm::EdtConfigurationNameChange()
{
    UpdateSaveButton();
}

void TMeasurementEvaluationConfigurationForm::EdtConfigurationNameExit()
{
    AcceptConfigurationName();
}

bool TMeasurementEvaluationConfigurationForm::AcceptConfigurationName()
{
    const QString name = EdtConfigurationName.Text.trimmed();
    // The field is rewritten only when trimming changed it, e.g. " Steel " becomes "Steel", and
    // the save button is then re-checked.
    if (name != EdtConfigurationName.Text) {
        EdtConfigurationName.Text = name;
        EdtConfigurationNameChange();
    }
    // The match ignores case, so "steel" clashes with an existing "Steel". On refusal the working
    // name keeps its previous value.
    if (IsNameOfAnotherConfiguration(name)) {
        emit ConfigurationNameRefused();
        showMessage(QStringLiteral("Error"), QStringLiteral("A configuration with the same name already exists!"),
                    MessageIcon::Error);
        return false;
    }
    FQLXMeasurementEvaluationConfiguration->SetName(name);
    return true;
}

bool TMeasurementEvaluationConfigurationForm::IsNameOfAnotherConfiguration(const QString& AName) const
{
    if (!FQLXMeasurementConfigurations)
        return false;
    // Both sides are lower-cased with the default locale before comparing.
    const QLocale locale;
    const QString lowerName = locale.toLower(AName);
    for (const QString& name : FQLXMeasurementConfigurations->Names()) {
        if (locale.toLower(name) == lowerName)
            return true;
    }
    return false;
}

void TMeasurementEvaluationConfigurationForm::MemoCommentExit()
{
    // Lines are always joined with CRLF, whatever line ends they were split on.
    FQLXMeasurementEvaluationConfiguration->SetComment(MemoComment.Lines.join(QStringLiteral("\r\n")));
}

void TMeasurementEvaluationConfigurationForm::SpeedBtnDisplacementResolutionClick(TSpeedButtonControl& Sender)
{
    PressGroupButton(Sender, {&SpeedBtnDisplacementResolution05, &SpeedBtnDisplacementResolution01,
                              &SpeedBtnDisplacementResolution001});
    // With no button down, dr05 is set, the same fallback ShowConfiguration uses.
    FQLXMeasurementEvaluationConfiguration->SetDisplacementResolution(
        SpeedBtnDisplacementResolution01.Down ? dr01 : SpeedBtnDisplacementResolution001.Down ? dr001 : dr05);
}

void TMeasurementEvaluationConfigurationForm::BitBtnAddEvaluationClick()
{
    if (!ListBoxAvailableEvaluations.HasSelection()) {
        showMessage(QStringLiteral("Information"),
                    QStringLiteral("No element to add from list of available evaluations selected!"),
                    MessageIcon::Information);
        return;
    }
    // The limit is checked before any evaluation is created, so a full configuration never grows.
    if (FQLXMeasurementEvaluationConfiguration->Evaluations().size() >= std::size_t(MaxEvaluationsPerConfiguration)) {
        showMessage(QStringLiteral("Information"),
                    QStringLiteral("A configuration holds at most %1 evaluations.").arg(MaxEvaluationsPerConfiguration),
                    MessageIcon::Information);
        return;
    }
    const QString caption = ListBoxAvailableEvaluations.Items[ListBoxAvailableEvaluations.ItemIndex];
    // Create may return null. The lists then stay as they were, but the save button is still
    // re-checked.
    if (IQLXMeasurementEvaluationPtr evaluation = FClassRegister.GetClassFromCaption(caption).Create()) {
        FQLXMeasurementEvaluationConfiguration->Evaluations().push_back(evaluation);
        ListBoxAddedEvaluations.Items.append(evaluation->GetClassCaption());
        // The new evaluation is selected, so its parameters show at once.
        ListBoxAddedEvaluations.ItemIndex = int(ListBoxAddedEvaluations.Items.size()) - 1;
        ShowEvaluationParameters();
    }
    UpdateSaveButton();
}

void TMeasurementEvaluationConfigurationForm::BitBtnRemoveEvaluationClick()
{
    auto& evaluations = FQLXMeasurementEvaluationConfiguration->Evaluations();
    if (!ListBoxAddedEvaluations.HasSelection() || std::size_t(ListBoxAddedEvaluations.ItemIndex) >= evaluations.size()) {
        showMessage(QStringLiteral("Information"),
                    QStringLiteral("No element to delete from list of added evaluations selected!"),
                    MessageIcon::Information);
        return;
    }
    const int index = ListBoxAddedEvaluations.ItemIndex;
    // The vector and the list are erased at the same index. This keeps them aligned, which
    // ShowEvaluationParameters relies on.
    evaluations.erase(evaluations.begin() + index);
    ListBoxAddedEvaluations.Items.removeAt(index);
    // The selection is cleared, so the parameter view empties.
    ListBoxAddedEvaluations.ItemIndex = -1;
    ShowEvaluationParameters();
    UpdateSaveButton();
}

void TMeasurementEvaluationConfigurationForm::ListBoxAddedEvaluationsClick()
{
    ShowEvaluationParameters();
}

void TMeasurementEvaluationConfigurationForm::BitBtnSaveConfigurationClick()
{
    // The button state is recomputed first, so a stale Enabled value cannot let an invalid
    // configuration through.
    UpdateSaveButton();
    if (!BitBtnSaveConfiguration.Enabled)
        return;
    // A name typed and saved without leaving the field (Enter, a click that
    // takes no focus) is checked here; the memo likewise.
    if (EdtConfigurationName.Enabled && !AcceptConfigurationName())
        return;
    // The memo is stored even when it still has the focus and its exit never ran.
    MemoCommentExit();
    // A new configuration that cannot be written keeps the dialog open with
    // everything entered; the writer has said why. Mostly the name is to blame.
    if (FMode != TConfigurationEditorMode::EditConfiguration && FNewConfigurationWriter
        && !FNewConfigurationWriter(*FQLXMeasurementEvaluationConfiguration)) {
        // ModalResult stays None, so the dialog remains open, and the window puts the focus back
        // on the name.
        emit ConfigurationNameRefused();
        return;
    }
    // ShowModalWith reads this value once FShowModal has returned.
    ModalResult = TModalResult::Save;
}

void TMeasurementEvaluationConfigurationForm::BitBtnCancelClick()
{
    // Only a confirmed Yes closes with Cancel; otherwise ModalResult stays None and the dialog
    // stays open.
    if (showMessage(QStringLiteral("Confirmation"), QStringLiteral("Do you really want to ignore all changes?"),
                    MessageIcon::Question, MessageButtons::YesNo)
        == MessageAnswer::Yes)
        ModalResult = TModalResult::Cancel;
}

} // namespace qlx::studio
