/*
 * Binds the history page's controls to the history settings. Each handler reads the current
 * settings, changes one part, writes them back with SetHistory and then refreshes the controls, so
 * the settings object is the only state the controls are shown from. ShowSettings copies every
 * setting into the controls and ends with EnableServerControls, which enables the server fields
 * only while the server location is pressed, and the CA file controls only for verify-full. The
 * connection test goes through the probe and password prompt held in the parts, and its outcome
 * lands in the result label and HistoryConnectionOk through ShowResult.
 */
#include "studio/app/HistoryFrame.h"

#include "studio/app/HistoryServerPassword.h"
#include "studio/app/IFileDialogs.h"
#include "studio/app/IHistoryServerProbe.h"
#include "studio/app/UQLXStudioSettings.h"
#include "studio/store/HistoryServerPasswords.h"

#include <QFileInfo>
#include <QSysInfo>

namespace qlx::studio {
namespace {

// The combo box's items follow this order, so an item index is an index into this array both when
// the box is filled and when its choice is read back.
const THistoryTlsMode TlsModes[] = {THistoryTlsMode::Disable, THistoryTlsMode::Require, THistoryTlsMode::VerifyFull};

} // namespace

THistoryFrame::THistoryFrame(TQLXStudioSettings& AQLXStudioSettings, THistoryPageParts AParts)
    : FQLXStudioSettings(AQLXStudioSettings), FParts(AParts)
{
    // The items are filled before ShowSettings runs, because ShowSettings sets ItemIndex, which
    // must point at an existing item.
    for (THistoryTlsMode mode : TlsModes)
        CbxHistoryTlsMode.Items += TlsModeName(mode);
    StationPlaceholder = QSysInfo::machineHostName();
    // No test has run yet, so no result is shown.
    LblHistoryConnectionResult.Caption.clear();
    ShowSettings();
}

void THistoryFrame::ShowSettings()
{
    const THistorySettings& history = FQLXStudioSettings.History();
    SpeedButtonHistoryLocal.Down = history.Location == THistoryLocation::Local;
    SpeedButtonHistoryServer.Down = history.Location == THistoryLocation::Server;
    EdtHistoryHost.Text = history.Server.Host;
    EdtHistoryPort.Text = QString::number(history.Server.Port);
    EdtHistoryDatabase.Text = history.Server.Database;
    EdtHistoryUser.Text = history.Server.User;
    EdtHistoryStation.Text = history.Station;
    // The position of the saved mode in TlsModes, e.g. VerifyFull gives item 2.
    CbxHistoryTlsMode.ItemIndex = int(std::find(std::begin(TlsModes), std::end(TlsModes), history.Server.TlsMode)
                                      - std::begin(TlsModes));
    LblHistoryCaFile.Caption = history.Server.CaFile;
    EnableServerControls();
}

void THistoryFrame::EnableServerControls()
{
    // The state is taken from the button, not from the settings, so callers set the location
    // buttons first.
    const bool server = SpeedButtonHistoryServer.Down;
    for (TEditControl* edit : {&EdtHistoryHost, &EdtHistoryPort, &EdtHistoryDatabase, &EdtHistoryUser})
        edit->Enabled = server;
    CbxHistoryTlsMode.Enabled = server;
    BtnTestHistoryConnection.Enabled = server;
    // The CA file only matters for verify-full, so its button and label show only in that mode and
    // for the server location; the mode is read from the settings, so a TLS change must be saved
    // before this runs.
    const bool verified = server && FQLXStudioSettings.History().Server.TlsMode == THistoryTlsMode::VerifyFull;
    BtnSelectHistoryCaFile.Enabled = verified;
    LblHistoryCaFile.Visible = verified;
}

void THistoryFrame::ShowResult(const QString& AText, bool AOk)
{
    LblHistoryConnectionResult.Caption = AText;
    // An empty text with false is how the handlers clear a result that no longer applies.
    HistoryConnectionOk = AOk;
}

void THistoryFrame::SwitchHistoryLocation(TSpeedButtonControl& Sender)
{
    // PressGroupButton leaves one of the two buttons down; the server button alone then decides
    // the saved location.
    PressGroupButton(Sender, {&SpeedButtonHistoryLocal, &SpeedButtonHistoryServer});
    THistorySettings history = FQLXStudioSettings.History();
    history.Location = SpeedButtonHistoryServer.Down ? THistoryLocation::Server : THistoryLocation::Local;
    FQLXStudioSettings.SetHistory(history);
    // A result from an earlier test no longer applies once the location changes.
    ShowResult({}, false);
    EnableServerControls();
}

void THistoryFrame::HistoryFieldExit()
{
    THistorySettings history = FQLXStudioSettings.History();
    // A test's result no longer speaks of the fields as they are now.
    ShowResult({}, false);
    bool portRead = false;
    // A port is taken only when the whole trimmed text reads as an integer from 1 to 65535; e.g.
    // "70000" or "54a" keeps the saved port and shows it in the message, while the other fields
    // are still saved below.
    const int port = EdtHistoryPort.Text.trimmed().toInt(&portRead);
    if (portRead && port >= 1 && port <= 65535)
        history.Server.Port = port;
    else
        ShowResult(QStringLiteral("The port is a whole number from 1 to 65535; it stays %1.").arg(history.Server.Port),
                   false);
    history.Server.Host = EdtHistoryHost.Text.trimmed();
    history.Server.Database = EdtHistoryDatabase.Text.trimmed();
    history.Server.User = EdtHistoryUser.Text.trimmed();
    history.Station = EdtHistoryStation.Text.trimmed();
    FQLXStudioSettings.SetHistory(history);
    // Writing the settings back shows the fields trimmed and puts a refused port back to the kept
    // one; the result label is not touched, so a port message stays visible.
    ShowSettings();
}

void THistoryFrame::CbxHistoryTlsModeChange()
{
    // No selection (-1) or an index past the array leaves the settings unchanged.
    if (CbxHistoryTlsMode.ItemIndex < 0 || CbxHistoryTlsMode.ItemIndex >= int(std::size(TlsModes)))
        return;
    THistorySettings history = FQLXStudioSettings.History();
    history.Server.TlsMode = TlsModes[CbxHistoryTlsMode.ItemIndex];
    FQLXStudioSettings.SetHistory(history);
    // The CA controls depend on the mode just saved.
    EnableServerControls();
}

void THistoryFrame::BtnSelectHistoryCaFileClick()
{
    // A click counts only while the button is enabled, that is, for the server location with
    // verify-full.
    if (!BtnSelectHistoryCaFile.Enabled)
        return;
    const QString current = FQLXStudioSettings.History().Server.CaFile;
    const std::optional<QStringList> chosen = FParts.CaFileDialog.PickOpenFileNames(
        QStringLiteral("Please select the CA certificate of the history server"),
        QStringLiteral("Certificates (*.crt *.pem *.cer);;All files (*)"),
        current.isEmpty() ? QString() : QFileInfo(current).path());
    // A cancelled dialog or an empty choice leaves the setting as it is; of several chosen files
    // only the first is kept.
    if (!chosen || chosen->isEmpty())
        return;
    THistorySettings history = FQLXStudioSettings.History();
    history.Server.CaFile = chosen->front();
    FQLXStudioSettings.SetHistory(history);
    LblHistoryCaFile.Caption = history.Server.CaFile;
}

void THistoryFrame::BtnTestHistoryConnectionClick()
{
    if (!BtnTestHistoryConnection.Enabled)
        return;
    // The test uses the server settings as they are saved, copied once for the whole test.
    const THistoryServerSettings server = FQLXStudioSettings.History().Server;
    if (server.Host.isEmpty()) {
        ShowResult(QStringLiteral("Enter the host name or address of the history server."), false);
        return;
    }
    THistoryServerCheck check = FParts.Probe.Check(server);
    // An authentication failure while a password is remembered means that password was refused; it
    // is forgotten before the user is asked again.
    const bool refusedGivenPassword = check.Fault == THistoryServerFault::Authentication
                                      && !RememberedHistoryServerPassword(server).isEmpty();
    if (refusedGivenPassword)
        ForgetHistoryServerPassword(server); // asked again below
    // The user is asked once for a needed or refused password, and the server is checked a second
    // time; if that login is also refused, the password is forgotten too, so the next test asks
    // afresh.
    if (check.Fault == THistoryServerFault::PasswordNeeded || refusedGivenPassword) {
        if (!AskHistoryServerPassword(FParts.Password, server)) {
            // On cancel, the text of the first check is shown as a failure.
            ShowResult(check.Text, false);
            return;
        }
        check = FParts.Probe.Check(server);
        if (check.Fault == THistoryServerFault::Authentication)
            ForgetHistoryServerPassword(server);
    }
    // Only a check without a fault counts as a working connection.
    ShowResult(check.Text, check.Fault == THistoryServerFault::None);
}

} // namespace qlx::studio
