// The configuration panel of the main window: the list of configurations in
// the data directory, the active one, and New, Copy, Edit and Del.
#include "studio/app/UQLXStudioMainForm.h"

#include "common/MessageSeam.h"
#include "studio/app/EvaluationCopy.h"
#include "studio/app/IConfigurationEditor.h"
#include "studio/app/MainFormDialogs.h"
#include "studio/app/SettingsFileActions.h"
#include "studio/model/UQLXMeasurementConfigurations.h"

#include <QFileInfo>
#include <algorithm>

namespace qlx::studio {
namespace {

// Why a new configuration of this name cannot get a file of its own in the
// folder; empty when it can. A name that keeps no character of its own in
// the file name ("...", "???" or "/") names no file the user can tell apart,
// and a file that exists already holds another configuration.
QString NewConfigurationFileProblem(const TQLXMeasurementConfiguration& AConfiguration, const QString& AFolder)
{
    // The name comes from the evaluation part, and it is checked before anything is written, so a
    // refused name never leaves a partial file behind.
    const QString name = AConfiguration.MeasurementEvaluation().Name();
    // Control characters (code 31 and below), the characters listed here, dots and white space do
    // not count as a character of its own; for example "a?" passes because of the 'a', while "?. "
    // does not.
    static const QString replaced = QStringLiteral("\"*/:<>?\\|");
    // any_of stops at the first character that counts; an empty name has none, so it is refused
    // with the first message.
    const bool keepsACharacter = std::any_of(name.begin(), name.end(), [](QChar c) {
        return c.unicode() > 31 && !replaced.contains(c) && c != u'.' && !c.isSpace();
    });
    if (!keepsACharacter)
        return QStringLiteral("The name \"%1\" gives no file name of its own.").arg(name);
    // The path is checked only for existence, so a file already there is reported instead of being
    // overwritten.
    const QString path = AConfiguration.FileNameIn(AFolder);
    if (QFileInfo::exists(path))
        return QStringLiteral("The file \"%1\" already holds another configuration.").arg(path);
    // An empty string means the name can be used; the caller tests isEmpty.
    return {};
}

} // namespace

// Rebuilds the list from the data directory and leaves no configuration active and no row
// selected, so callers follow it with SelectLastActiveConfiguration.
void TQLXStudioMainForm::LoadConfigurationList()
{
    // This has to come before the reload, so no code can reach a pointer into the old contents of
    // the collection.
    FCurrentQLXMeasurementConfiguration = nullptr; // the collection frees it now
    FQLXMeasurementConfigurations->LoadFromDirectory(FQLXStudioSettings->DataDirectory());
    // The rows follow the collection's names in order; SelectLastActiveConfiguration finds a row
    // by name in this list.
    ListBoxConfigurations.Items = FQLXMeasurementConfigurations->Names();
    ListBoxConfigurations.ItemIndex = -1;
}

// Falls back to the first configuration of the collection when the remembered name is unknown.
// When there is none at all, it keeps asking the user to create one, and closes the application on
// a No.
void TQLXStudioMainForm::SelectLastActiveConfiguration()
{
    QString name = FQLXStudioSettings->LastActiveQLXMeasurementConfigurationName();
    if (!FQLXMeasurementConfigurations->ContainsKey(name)) {
        if (FQLXMeasurementConfigurations->Count() == 0) {
            // The loop repeats while the editor was cancelled (the count is still 0) and the
            // application has not been told to terminate.
            do {
                if (ShowMessage(QStringLiteral("No configuration found. Create new configuration now? If not the "
                                               "application will be closed."),
                                MessageIcon::Question, MessageButtons::YesNo)
                    != MessageAnswer::Yes) {
                    Terminate();
                    return;
                }
                // A saved configuration makes CreateConfiguration reload the list and call this
                // method again, which selects the new one; that is why the loop is followed by a
                // return.
                CreateConfiguration(false);
            } while (FQLXMeasurementConfigurations->Count() == 0 && !FTerminated);
            return; // the new configuration has been selected
        }
        // The first key of the collection replaces the remembered name, and it is stored so later
        // starts select it directly.
        name = FQLXMeasurementConfigurations->begin()->first;
        FQLXStudioSettings->SetLastActiveQLXMeasurementConfigurationName(name);
        SaveSettingsUnlessLoadFailed(*FQLXStudioSettings, FQLXStudioSettingsFilename);
    }
    // indexOf gives -1 for a name that is not in the list, which leaves no row selected.
    ListBoxConfigurations.ItemIndex = int(ListBoxConfigurations.Items.indexOf(name));
    ActivateConfiguration(name);
}

// The pointer is set first, because the caption and ShowEvaluationDetails both read the active
// configuration.
void TQLXStudioMainForm::ActivateConfiguration(const QString& AName)
{
    FCurrentQLXMeasurementConfiguration = FQLXMeasurementConfigurations->Find(AName);
    CategoryPnlConfiguration.Caption = QStringLiteral("CONFIGURATION | ") + AName;
    ShowEvaluationDetails();
}

void TQLXStudioMainForm::ListBoxConfigurationsClick(int AItemIndex)
{
    // Indices outside the list, such as -1, are ignored.
    if (AItemIndex < 0 || AItemIndex >= ListBoxConfigurations.Items.size())
        return;
    ListBoxConfigurations.ItemIndex = AItemIndex;
    const QString name = ListBoxConfigurations.Items[AItemIndex];
    // The choice is remembered and saved before activation, so the next start restores it.
    FQLXStudioSettings->SetLastActiveQLXMeasurementConfigurationName(name);
    SaveSettings();
    ActivateConfiguration(name);
}

// Copy uses the active configuration's evaluation as a template, and New starts empty. Once the
// user saves, the list is reloaded and the new configuration is made active.
void TQLXStudioMainForm::CreateConfiguration(bool ACopy)
{
    // Copy needs an active configuration to serve as the template.
    if (ACopy && !FCurrentQLXMeasurementConfiguration)
        return;
    std::unique_ptr<TQLXMeasurementEvaluationConfiguration> edited;
    const std::unique_ptr<IConfigurationEditor> editor = FDialogs.CreateConfigurationEditor(*FClassRegister);
    // Written when the user saves, while the editor is still open: a file
    // that cannot be written keeps the editor open with the input.
    editor->SetNewConfigurationWriter(
        [this](const TQLXMeasurementEvaluationConfiguration& AEvaluation) { return WriteNewConfiguration(AEvaluation); });
    // Each editor call returns whether the user saved and fills edited. The collection is passed
    // to both calls.
    const bool saved = ACopy ? editor->CreateNewConfigurationFromTemplate(
                                   edited, FCurrentQLXMeasurementConfiguration->MeasurementEvaluation(),
                                   *FQLXMeasurementConfigurations)
                             : editor->CreateNewConfiguration(edited, *FQLXMeasurementConfigurations);
    // Cancelling leaves the list and the selection as they were.
    if (!saved || !edited)
        return;
    // The new name is stored as the last active one, so the reload below selects it.
    FQLXStudioSettings->SetLastActiveQLXMeasurementConfigurationName(edited->Name());
    SaveSettings();
    // The reload picks up the file that WriteNewConfiguration wrote while the editor was open.
    LoadConfigurationList();
    SelectLastActiveConfiguration();
}

// Returns false after showing the error and true once the file is written; the editor receives
// this result through the writer lambda.
bool TQLXStudioMainForm::WriteNewConfiguration(const TQLXMeasurementEvaluationConfiguration& AEvaluation)
{
    // With a new, empty device part; the collection reads its own copy back.
    TQLXMeasurementConfiguration configuration(CopyOf(AEvaluation), std::make_unique<TQLXDeviceConfiguration>());
    const QString folder = FQLXStudioSettings->DataDirectory();
    try {
        // A name problem is turned into an exception, so it goes through the same message as a
        // failed write.
        const QString problem = NewConfigurationFileProblem(configuration, folder);
        if (!problem.isEmpty())
            throw std::runtime_error(problem.toStdString());
        configuration.WriteToFolder(folder);
    } catch (const std::exception& error) {
        ShowMessage(QStringLiteral("Failed to save new configuration! ") + QString::fromUtf8(error.what()),
                    MessageIcon::Error, MessageButtons::OK);
        return false;
    }
    return true;
}

void TQLXStudioMainForm::BitBtnNewConfigurationClick()
{
    CreateConfiguration(false);
}

void TQLXStudioMainForm::BitBtnCopyConfigurationClick()
{
    CreateConfiguration(true);
}

// The editor changes the active evaluation in place; when it reports success, the details are
// shown again and the configuration is saved.
void TQLXStudioMainForm::BitBtnEditConfigurationClick()
{
    if (!FCurrentQLXMeasurementConfiguration)
        return;
    // The temporary editor is destroyed at the end of this statement.
    if (FDialogs.CreateConfigurationEditor(*FClassRegister)
            ->EditConfiguration(FCurrentQLXMeasurementConfiguration->MeasurementEvaluation())) {
        ShowEvaluationDetails();
        // A failed save is reported, but the edits stay in memory.
        SaveCurrentConfiguration();
    }
}

void TQLXStudioMainForm::SaveCurrentConfiguration()
{
    try {
        FCurrentQLXMeasurementConfiguration->Save();
    } catch (const std::exception& error) {
        ShowMessage(QStringLiteral("Failed to save current configuration! ") + QString::fromUtf8(error.what()),
                    MessageIcon::Error, MessageButtons::OK);
    }
}

void TQLXStudioMainForm::BitBtnDeleteConfigurationClick()
{
    if (!FCurrentQLXMeasurementConfiguration)
        return;
    // Only an explicit No cancels the deletion.
    if (ShowMessage(QStringLiteral("Are you sure that you want to delete the current configuration?"),
                    MessageIcon::Question, MessageButtons::YesNo)
        == MessageAnswer::No)
        return;
    try {
        // If deleting fails, the message is shown and nothing else changes.
        FCurrentQLXMeasurementConfiguration->Delete();
    } catch (const std::exception& error) {
        ShowMessage(QStringLiteral("Failed to delete current configuration! ") + QString::fromUtf8(error.what()),
                    MessageIcon::Error, MessageButtons::OK);
        return;
    }
    // With no remembered name, SelectLastActiveConfiguration falls back to the first remaining
    // configuration, or asks to create one when none is left.
    FQLXStudioSettings->SetLastActiveQLXMeasurementConfigurationName(QString());
    LoadConfigurationList();
    SelectLastActiveConfiguration();
}

} // namespace qlx::studio
