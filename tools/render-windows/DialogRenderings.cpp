#include "tools/render-windows/DialogRenderings.h"

#include "studio/app/IFileDialogs.h"
#include "studio/app/IFileManager.h"
#include "studio/app/IHistoryServerProbe.h"
#include "studio/app/IPasswordPrompt.h"
#include "studio/app/UAppSettingsForm.h"
#include "studio/app/UMeasurementEvaluationConfigurationForm.h"
#include "studio/app/UQLXStudioSettings.h"
#include "studio/model/UClassRegister.h"
#include "studio/model/UQLXMaxForceMeasurementEvaluation.h"
#include "studio/model/UQLXMeasurementTotalSlopeEvaluation.h"
#include "studio/ui/AppSettingsDialog.h"
#include "studio/ui/MeasurementEvaluationConfigurationDialog.h"

namespace qlx::render {
namespace {

using namespace qlx::studio;
using Form = TMeasurementEvaluationConfigurationForm;

// The editor in one of its modes, after the user's steps, pictured while it
// is "shown".
QPixmap editor(const std::function<void(Form&)>& AMode, const std::function<void(Form&)>& AUser = {})
{
    // Registering the built-in evaluations fills the list of available evaluations that
    // editorNewFilled picks from.
    TClassRegister classes;
    RegisterBuiltInEvaluations(classes);
    QPixmap shot;
    // Form runs this callback to show its dialog. The user's steps and the picture happen inside
    // it while AMode is still running, and shot stays empty if AMode never reaches it.
    Form form(classes, [&](Form& f) {
        if (AUser)
            AUser(f);
        MeasurementEvaluationConfigurationDialog dialog(f);
        shot = picture(dialog);
    });
    AMode(form);
    return shot;
}

// A fixed configuration with two evaluations, shared by the from-template and edit pictures.
TQLXMeasurementEvaluationConfiguration apple()
{
    TQLXMeasurementEvaluationConfiguration configuration;
    configuration.SetName(QStringLiteral("Apple Golden Delicious"));
    configuration.SetComment(QStringLiteral("Harvest 2024, cold store 3\r\nProbe 11 mm"));
    configuration.SetDisplacementResolution(dr01);
    configuration.Evaluations() = {std::make_shared<TQLXMaxForceMeasurementEvaluation>(),
                                   std::make_shared<TQLXMeasurementTotalSlopeEvaluation>()};
    return configuration;
}

// No configurations loaded yet.
void createNew(Form& f)
{
    // The existing configurations are an empty list, built over an empty class register.
    const TClassRegister none;
    const TQLXMeasurementConfigurations configurations{none};
    // created is never read; the picture has already been taken when the call returns.
    std::unique_ptr<TQLXMeasurementEvaluationConfiguration> created;
    f.CreateNewConfiguration(created, configurations);
}

QPixmap editorNew()
{
    return editor(createNew);
}

QPixmap editorNewFilled()
{
    return editor(createNew, [](Form& f) {
        f.EdtConfigurationName.Text = QStringLiteral("Pear Conference");
        f.EdtConfigurationNameChange();
        f.MemoComment.Lines = QStringList{QStringLiteral("Ripening room B")};
        f.SpeedBtnDisplacementResolutionClick(f.SpeedBtnDisplacementResolution001);
        // Adds the available evaluations at indexes 1, 2 and then 1 again, each by the same
        // add-button handler.
        for (int entry : {1, 2, 1}) {
            f.ListBoxAvailableEvaluations.ItemIndex = entry;
            f.BitBtnAddEvaluationClick();
        }
        // Selects the second added entry and fires its click handler, as a user's click would.
        f.ListBoxAddedEvaluations.ItemIndex = 1;
        f.ListBoxAddedEvaluationsClick();
    });
}

QPixmap editorFromTemplate()
{
    return editor([](Form& f) {
        const TClassRegister none;
        const TQLXMeasurementConfigurations configurations{none};
        std::unique_ptr<TQLXMeasurementEvaluationConfiguration> created;
        f.CreateNewConfigurationFromTemplate(created, apple(), configurations);
    });
}

QPixmap editorEdit()
{
    return editor(
        [](Form& f) {
            // The form edits this local copy, which is discarded once the picture is taken.
            TQLXMeasurementEvaluationConfiguration edited = apple();
            f.EditConfiguration(edited);
        },
        [](Form& f) {
            f.ListBoxAddedEvaluations.ItemIndex = 0;
            f.ListBoxAddedEvaluationsClick();
        });
}

// Answers with an empty optional, as a cancelled picker would, so nothing modal opens offscreen.
class NoFolderPicker final : public IFolderPicker {
public:
    std::optional<QString> PickFolder(const QString&, const QString&, const QString&) override { return {}; }
};

class NoFileManager final : public IFileManager {
public:
    void ShowFolder(const QString&) override {}
};

class NoCaFileDialog final : public IOpenFilesDialog {
public:
    std::optional<QStringList> PickOpenFileNames(const QString&, const QString&, const QString&) override { return {}; }
};

class NoPassword final : public IPasswordPrompt {
public:
    std::optional<QString> AskPassword(const QString&, const QString&) override { return {}; }
};

// A server that answers "Test connection" with the check given.
class AnsweringServer final : public IHistoryServerProbe {
public:
    // Check returns the stored answer whatever settings it is given, so no connection is made.
    explicit AnsweringServer(THistoryServerCheck ACheck) : FCheck(std::move(ACheck)) {}
    THistoryServerCheck Check(const THistoryServerSettings&) override { return FCheck; }

private:
    THistoryServerCheck FCheck;
};

// The settings dialog over settings prepared for the state, on one page;
// on the History page "Test connection" answered with the check, if any.
QPixmap settingsDialog(const std::function<void(TQLXStudioSettings&)>& ASettings, TAppSettingsPage APage,
                       std::optional<THistoryServerCheck> ACheck = std::nullopt)
{
    // Fixed known folders keep the picture independent of the machine it is drawn on.
    TQLXStudioSettings settings(TKnownFolders{QStringLiteral("/etc/xdg"), QStringLiteral("/home/lab/Documents"),
                                              QStringLiteral("/home/lab/Documents")});
    ASettings(settings);
    NoFolderPicker picker;
    NoFileManager fileManager;
    NoCaFileDialog caFileDialog;
    // Without a check, a default-constructed one is stored, but the test button is never clicked,
    // so it is never asked.
    AnsweringServer server(ACheck.value_or(THistoryServerCheck{}));
    NoPassword password;
    TAppSettingsForm form(settings, settings.AppSettingsFolder(), picker, fileManager, {caFileDialog, server, password});
    // The Settings page needs no click; only the Logging and History pages are selected
    // explicitly.
    if (APage == TAppSettingsPage::Logging)
        form.FrameSelectionClick(form.SpdBtnLogging);
    if (APage == TAppSettingsPage::History) {
        form.FrameSelectionClick(form.SpdBtnHistory);
        if (ACheck)
            form.HistoryFrame()->BtnTestHistoryConnectionClick();
    }
    // The dialog is built after the form has reached its final state.
    AppSettingsDialog dialog(form);
    return picture(dialog);
}

// A long path to show how the dialogs handle folder names wider than their fields.
const QString LongFolder = QStringLiteral("/srv/laboratory/fruit-quality/firmness/2024/orchard-north/measurements");

QPixmap settingsShared()
{
    return settingsDialog([](TQLXStudioSettings&) {}, TAppSettingsPage::Settings);
}

QPixmap settingsCustom()
{
    return settingsDialog(
        [](TQLXStudioSettings& s) {
            s.SetDataDirectoryOption(ddoCustom);
            s.SetDataDirectory(LongFolder + u'/');
            s.SetShowLinearRegression(false);
        },
        TAppSettingsPage::Settings);
}

QPixmap loggingOn()
{
    return settingsDialog(
        [](TQLXStudioSettings& s) {
            s.SetLogExperiments(true);
            s.SetSplitBatchesOption(1);
            s.SetLoggingDirectory(LongFolder + QStringLiteral("/log"));
        },
        TAppSettingsPage::Logging);
}

QPixmap loggingOff()
{
    return settingsDialog(
        [](TQLXStudioSettings& s) {
            s.SetLogExperiments(false);
            s.SetSplitBatchesOption(2);
        },
        TAppSettingsPage::Logging);
}

// A station of the lab's server, its certificate checked against the lab's CA.
void LabServer(TQLXStudioSettings& s)
{
    // The same server settings back both the connected and the refused picture; only the probe's
    // answer differs.
    THistorySettings history;
    history.Location = THistoryLocation::Server;
    history.Server.Host = QStringLiteral("history.lab.example");
    history.Server.User = QStringLiteral("station_tester2");
    history.Server.TlsMode = THistoryTlsMode::VerifyFull;
    history.Server.CaFile = QStringLiteral("/etc/ssl/lab/lab-root-ca.crt");
    history.Station = QStringLiteral("Tester 2 (cold store)");
    s.SetHistory(history);
}

QPixmap historyLocal()
{
    return settingsDialog([](TQLXStudioSettings&) {}, TAppSettingsPage::History);
}

QPixmap historyServerConnected()
{
    // A fault of None with a success message.
    return settingsDialog(LabServer, TAppSettingsPage::History,
                          THistoryServerCheck{THistoryServerFault::None,
                                              QStringLiteral("Connected to station_tester2@history.lab.example:5432/"
                                                             "qlx_history (TLS verify-full), history form 1. It holds "
                                                             "4182 series from 4 stations. Fruits can be sent to it.")});
}

QPixmap historyServerRefused()
{
    return settingsDialog(LabServer, TAppSettingsPage::History,
                          THistoryServerCheck{THistoryServerFault::Unreachable,
                                              QStringLiteral("The history server history.lab.example:5432 cannot be "
                                                             "reached: connection to server at \"history.lab.example\" "
                                                             "(10.1.2.3), port 5432 failed: Connection refused")});
}

} // namespace

std::vector<Rendering> dialogRenderings()
{
    // Pictures are written in this order, one file each.
    return {
        {QStringLiteral("editor-new.png"), editorNew},
        {QStringLiteral("editor-new-filled.png"), editorNewFilled},
        {QStringLiteral("editor-from-template.png"), editorFromTemplate},
        {QStringLiteral("editor-edit.png"), editorEdit},
        {QStringLiteral("app-settings-shared.png"), settingsShared},
        {QStringLiteral("app-settings-custom.png"), settingsCustom},
        {QStringLiteral("app-settings-logging-on.png"), loggingOn},
        {QStringLiteral("app-settings-logging-off.png"), loggingOff},
        {QStringLiteral("app-settings-history-local.png"), historyLocal},
        {QStringLiteral("app-settings-history-server.png"), historyServerConnected},
        {QStringLiteral("app-settings-history-refused.png"), historyServerRefused},
    };
}

} // namespace qlx::render
