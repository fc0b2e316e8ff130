#pragma once
// The parts of the running workbench and their wiring: the driver binding
// and its watcher, the exchange with Lumora, the experiment logs, the stored
// series and the report, the dialogs, and the main window over them.
// Made in the order they need each other and gone in the reverse order: the
// window (with its form, the watcher and the binding, which quits the
// driver) before the seams it used.

#include "studio/app/QLXConnectionWatcher.h"
#include "studio/app/SeriesFiles.h"
#include "studio/app/UExperimentLogging.h"
#include "studio/app/ULumoraSeriesExchange.h"
#include "studio/exchange/ExchangeFolder.h"
#include "studio/exchange/LumoraExchange.h"
#include "studio/exchange/StudioEndpoint.h"
#include "studio/ui/QLXStudioMainWindow.h"
#include "studio/ui/QtFileDialogs.h"
#include "studio/ui/QtMainFormDialogs.h"
#include "studio/ui/QtProgressDisplay.h"
#include "studio/ui/SeriesReportPdf.h"
#include "studio/ui/StudioHistory.h"
#include "studio/ui/UnattendedSeries.h"

#include <memory>

namespace qlx::studio {

class TQLX;
class TQLXLibrary;
struct TCommandLine;

class TQLXStudioParts {
public:
    // ALibrary is loaded and outlives the parts; AExchangeFolder is the
    // folder as opened at start-up.
    TQLXStudioParts(TQLXLibrary& ALibrary, const TExchangeFolder& AExchangeFolder, const TCommandLine& ACommandLine,
                    const QString& AAppVersion);
    TQLXStudioParts(const TQLXStudioParts&) = delete;
    TQLXStudioParts& operator=(const TQLXStudioParts&) = delete;

    QLXStudioMainWindow& Window() { return FWindow; }
    TQLXStudioMainForm& Form() { return FWindow.form(); }
    // Hears Lumora at the workbench's endpoint. The exchange as it stands
    // then: refused also when the endpoint cannot listen, since a workbench
    // that cannot hear Lumora has no exchange.
    TExchangeFolder ListenForLumora();
    // The series the command line asks to measure with nobody at the window;
    // none for a user's session.
    UnattendedSeries* Unattended() { return FUnattended.get(); }
    // The history kept of every fruit: started once the window is shown,
    // stopped when the message loop has ended.
    TStudioHistory& History() { return FHistory; }

private:
    TExchangeFolder FExchangeFolder;
    TQLX* FQLX = nullptr; // owned by the form
    TQtUiThreadDispatcher FUiThread;
    QtMainFormDialogs FDialogs;
    TLumoraExchange FPeer;
    TLumoraSeriesExchange FExchange;
    QtFolderPicker FLoggingFolderPicker;
    QtSaveFileDialog FSummaryFileDialog;
    std::unique_ptr<TUnattendedSummaryFile> FUnattendedSummaryFile;
    QtProgressDisplay FProgress;
    TExperimentLogging FLogging;
    QtFolderPicker FSeriesFolderPicker;
    QtOpenFilesDialog FSeriesLogsDialog;
    QtSaveFileDialog FReportFileDialog;
    TPdfSeriesReportWriter FReportWriter;
    TSeriesFiles FSeriesFiles;
    TStudioHistory FHistory;
    QLXStudioMainWindow FWindow;
    TStudioEndpoint FEndpoint;
    std::unique_ptr<UnattendedSeries> FUnattended;
};

} // namespace qlx::studio
