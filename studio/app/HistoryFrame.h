#pragma once
// The "History" page of the settings dialog: the history kept in the local
// file only (the default) or also on the lab's server, the server's
// address, login and TLS mode, the station's name, and "Test connection".
// Every change is written into the settings at once; the password never is.

#include "studio/app/FormControls.h"

namespace qlx::studio {

class IHistoryServerProbe;
class IOpenFilesDialog;
class IPasswordPrompt;
class TQLXStudioSettings;

// What the page needs beside the settings; not owned.
struct THistoryPageParts {
    IOpenFilesDialog& CaFileDialog;
    IHistoryServerProbe& Probe;
    IPasswordPrompt& Password;
};

class THistoryFrame {
public:
    THistoryFrame(TQLXStudioSettings& AQLXStudioSettings, THistoryPageParts AParts);

    // The two location buttons.
    void SwitchHistoryLocation(TSpeedButtonControl& Sender);
    // An edit field was left: the fields go into the settings (a port that
    // is no number from 1 to 65535 is refused and shown as it was).
    void HistoryFieldExit();
    void CbxHistoryTlsModeChange();
    void BtnSelectHistoryCaFileClick();
    // Logs in as a station would, asking for the password when the password
    // file has none, and shows what works or exactly what does not.
    void BtnTestHistoryConnectionClick();

    TSpeedButtonControl SpeedButtonHistoryLocal;
    TSpeedButtonControl SpeedButtonHistoryServer;
    TEditControl EdtHistoryHost;
    TEditControl EdtHistoryPort;
    TEditControl EdtHistoryDatabase;
    TEditControl EdtHistoryUser;
    TEditControl EdtHistoryStation;
    QString StationPlaceholder; // the name used while the station field is empty
    TComboBoxControl CbxHistoryTlsMode; // "disable", "require", "verify-full"
    TLabelControl LblHistoryCaFile;     // the CA file's path
    TButtonControl BtnSelectHistoryCaFile;
    TButtonControl BtnTestHistoryConnection;
    TLabelControl LblHistoryConnectionResult;
    bool HistoryConnectionOk = false; // the result tells of a working connection

private:
    void ShowSettings();
    void EnableServerControls();
    void ShowResult(const QString& AText, bool AOk);

    TQLXStudioSettings& FQLXStudioSettings;
    THistoryPageParts FParts;
};

} // namespace qlx::studio
