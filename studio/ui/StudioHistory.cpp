/*
 * Owns the history store chosen in the settings, either a local file or a server-backed one, and
 * the history browser window. Start builds and starts the store and hooks the keeper to it. For
 * the server store it also sets up closures for sending, password prompts and draining the queue.
 * Stop undoes all of this in reverse order. SettingsChanged restarts only when the history file or
 * the history settings differ. Measurements and reanalyses go to the keeper.
 */
#include "studio/ui/StudioHistory.h"

#include "common/MessageSeam.h"
#include "studio/app/HistoryServerPassword.h"
#include "studio/app/UQLXStudioSettings.h"
#include "studio/store/ServerHistoryStore.h"
#include "studio/ui/HistoryWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QFileInfo>

namespace qlx::studio {

THistoryStation WorkbenchHistoryStation(const QString& ALoadedLibraryFile)
{
    THistoryStation station = LocalHistoryStation();
    const QFileInfo library(ALoadedLibraryFile);
    // canonicalFilePath resolves links, so a link is named after the file it points to. It is
    // empty when the file does not exist, and then the name as given is used.
    station.DriverVersion = QFileInfo(library.canonicalFilePath()).fileName();
    if (station.DriverVersion.isEmpty())
        station.DriverVersion = library.fileName();
    return station;
}

TStudioHistory::TStudioHistory(IMessagePresenter& AMessages, THistoryStation AStation, int ARetryMs)
    : FMessages(AMessages)
    , FKeeper(AMessages, std::move(AStation))
    , FRetryMs(ARetryMs)
{
    // The keeper's status text is forwarded as this object's own signal.
    connect(&FKeeper, &THistoryKeeper::StatusTextChanged, this, &TStudioHistory::StatusTextChanged);
}

TStudioHistory::~TStudioHistory()
{
    Stop();
}

void TStudioHistory::SetOwner(QWidget* AOwner)
{
    FOwner = AOwner;
    // Dialogs open over the owner, and the owner also becomes the parent of the history window
    // when it is created.
    FSaveTableDialog.SetParent(AOwner);
    FImportFolderDialog.SetParent(AOwner);
    FPasswordPrompt.SetParent(AOwner);
    FProgress.SetParent(AOwner);
}

void TStudioHistory::Start(const TQLXStudioSettings& ASettings)
{
    FDataDirectory = ASettings.DataDirectory();
    FFileName = QDir(FDataDirectory).filePath(HistoryFileName);
    FSettings = ASettings.History();
    THistoryStation station = FKeeper.Station();
    // An empty station name in the settings falls back to the local station's name.
    station.Station = FSettings.Station.isEmpty() ? LocalHistoryStation().Station : FSettings.Station;
    FKeeper.SetStation(station);
    if (FSettings.Location == THistoryLocation::Server) {
        auto server = std::make_unique<TServerHistoryStore>(FFileName, FSettings.Server, FRetryMs);
        TServerHistoryStore* started = server.get();
        connect(started, &TServerHistoryStore::PasswordNeeded, this, &TStudioHistory::AskServerPassword);
        started->Start();
        // The closures hold a raw pointer to the store that FStore owns; Stop clears them before
        // FStore is reset.
        FStopStore = [started] { started->Stop(); };
        FSendNow = [started] { started->SendNow(); };
        FLetServerTakeWaiting = [started] {
            QElapsedTimer waited;
            waited.start();
            // Waits at most ServerFinishMs, processing events in 20 ms slices and sleeping 10 ms.
            // It stops early when nothing waits locally or for the server, or when the server
            // reports a problem.
            while (waited.elapsed() < ServerFinishMs) {
                const THistoryWriteState state = started->WriteState();
                if ((state.Waiting == 0 && state.WaitingForServer == 0) || !state.ServerProblem.isEmpty())
                    return;
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                QThread::msleep(10);
            }
        };
        FStore = std::move(server);
    } else {
        auto local = std::make_unique<TLocalHistoryStore>(FFileName, FRetryMs);
        TLocalHistoryStore* started = local.get();
        started->Start();
        FStopStore = [started] { started->Stop(); };
        // A local store has no server, so sending and draining are absent; AskServerPassword and
        // Stop check for that.
        FSendNow = nullptr;
        FLetServerTakeWaiting = nullptr;
        FStore = std::move(local);
    }
    FKeeper.SetStore(FStore.get());
    // A store that can only be read is reported once, at start.
    if (const QString reason = FStore->ReadOnlyReason(); !reason.isEmpty())
        FMessages.present({QStringLiteral("History"), reason, MessageIcon::Warning, MessageButtons::OK});
}

void TStudioHistory::Stop()
{
    // The window and browser refer to *FStore, so they go first.
    CloseWindow();
    // Gives the server a bounded chance to take the queued fruits before the store is stopped.
    if (FLetServerTakeWaiting)
        FLetServerTakeWaiting();
    // The keeper is detached before the store is stopped and destroyed, so it holds no pointer to
    // a destroyed store.
    FKeeper.SetStore(nullptr);
    if (FStopStore)
        FStopStore();
    // Clearing everything lets Stop run again, as the destructor does after an explicit Stop.
    FStopStore = nullptr;
    FSendNow = nullptr;
    FLetServerTakeWaiting = nullptr;
    FStore.reset();
}

void TStudioHistory::AskServerPassword()
{
    // The prompt is shown once: after FPasswordAsked is set, later PasswordNeeded signals are
    // ignored, and nothing here clears it. Without a server store there is nothing to send.
    if (FPasswordAsked || !FSendNow)
        return;
    FPasswordAsked = true;
    // A confirmed password triggers an immediate send.
    if (AskHistoryServerPassword(FPasswordPrompt, FSettings.Server))
        FSendNow();
}

void TStudioHistory::SettingsChanged(const TQLXStudioSettings& ASettings)
{
    // Nothing to do before Start, after Stop, or when neither the history file path nor the
    // history settings changed.
    if (!FStore
        || (QDir(ASettings.DataDirectory()).filePath(HistoryFileName) == FFileName
            && ASettings.History() == FSettings))
        return;
    // Fruits that wait stay in the old file (its pending file, its queue for
    // the server) and are written or sent at its next start.
    Stop();
    Start(ASettings);
}

void TStudioHistory::KeepMeasurement(const TQLXMeasurementSeries& ASeries,
                                     const TQLXMeasurementConfiguration& AConfiguration,
                                     const std::optional<TLumoraParameters>& ALumoraParameters,
                                     const TInstrumentVersion& AInstrument, const QDateTime& AFinished)
{
    FKeeper.KeepMeasurement(ASeries, AConfiguration, ALumoraParameters, AInstrument, AFinished);
}

void TStudioHistory::KeepReanalysis(const TQLXMeasurementSeries& ASeries,
                                    const TQLXMeasurementConfiguration& AConfiguration, const QString& ASource,
                                    const QDateTime& AOpened)
{
    FKeeper.KeepReanalysis(ASeries, AConfiguration, ASource, AOpened);
}

void TStudioHistory::ShowWindow()
{
    if (!FStore)
        return;
    // The browser and window are created on the first show and kept until CloseWindow.
    if (!FWindow) {
        FBrowser = std::make_unique<THistoryBrowser>(THistoryBrowser::TParts{
            *FStore, FMessages, FSaveTableDialog, FImportFolderDialog, FProgress, FKeeper.Station(),
            QLocale::system(), FDataDirectory});
        // OnOpenSeries is checked at call time, so it may be set after the window exists.
        FBrowser->OnOpenSeries = [this](const THistoryStoredSeries& ASeries) {
            if (OnOpenSeries)
                OnOpenSeries(ASeries);
        };
        FWindow = new ui::HistoryWindow(*FBrowser, FOwner);
    }
    FWindow->refresh(); // with the series kept since it was last shown
    FWindow->show();
    FWindow->raise();
    FWindow->activateWindow();
}

ui::HistoryWindow* TStudioHistory::Window() const
{
    return FWindow;
}

void TStudioHistory::CloseWindow()
{
    // The window is deleted before the browser it was built on.
    delete FWindow.data();
    FBrowser.reset();
}

} // namespace qlx::studio
