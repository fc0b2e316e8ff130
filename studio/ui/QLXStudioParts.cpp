/*
 * Builds the workbench's parts and wires them together: the exchange peer and endpoint, logging,
 * the series files, history, the file dialogs and the main window. The window's factory makes the
 * driver wrapper, its connection watcher and the main form out of these parts. The dialogs and the
 * history get the window as their owner only after the window exists. The endpoint's and the
 * history's events reach the form through the window's handle, so the window is drawn again
 * afterwards. A command line naming a folder for an unattended series adds that run, with its
 * summary file standing in for the save dialog.
 */
#include "studio/ui/QLXStudioParts.h"

#include "common/MessageSeam.h"
#include "studio/app/AboutText.h"
#include "studio/app/CommandLineSwitches.h"
#include "studio/binding/QLXLibrary.h"
#include "studio/binding/UQLX.h"

#include <QCoreApplication>

namespace qlx::studio {
namespace {

// The exchange's own folder; none when it is off, so the peer is never asked.
QString FolderInUse(const TExchangeFolder& AFolder)
{
    // An exchange that is not usable gives the peer an empty path.
    return AFolder.IsUsable() ? AFolder.ResolvedPath : QString();
}

} // namespace

TQLXStudioParts::TQLXStudioParts(TQLXLibrary& ALibrary, const TExchangeFolder& AExchangeFolder,
                                 const TCommandLine& ACommandLine, const QString& AAppVersion)
    : FExchangeFolder(AExchangeFolder)
    , FPeer(FolderInUse(AExchangeFolder))
    , FExchange(FPeer, messagePresenter())
    , FUnattendedSummaryFile(ACommandLine.UnattendedSeriesFolder
                                 ? std::make_unique<TUnattendedSummaryFile>(*ACommandLine.UnattendedSeriesFolder)
                                 : nullptr)
    , FLogging(messagePresenter(), FLoggingFolderPicker,
               FUnattendedSummaryFile ? static_cast<ISaveFileDialog&>(*FUnattendedSummaryFile) : FSummaryFileDialog,
               FProgress)
    , FSeriesFiles({messagePresenter(), FSeriesFolderPicker, FSeriesLogsDialog, FReportFileDialog, FReportWriter,
                    FProgress})
    , FHistory(messagePresenter(), WorkbenchHistoryStation(ALibrary.LoadedFileName()))
    , FWindow([&](IMeasurementChart& AChart, ISummaryChart& ASummary) {
        // The factory runs while the window is being built. FQLX keeps a plain pointer to the
        // driver wrapper that the form owns.
        auto qlx = std::make_unique<TQLX>(ALibrary.Functions());
        FQLX = qlx.get();
        auto watcher = std::make_unique<TQLXConnectionWatcher>(*qlx);
        return std::make_unique<TQLXStudioMainForm>(TQLXStudioMainFormParts{
            std::move(qlx), std::move(watcher), FUiThread, messagePresenter(), FDialogs, AChart, ASummary, FExchange,
            FLogging, FSeriesFiles, AAppVersion, QCoreApplication::arguments(), PlatformKnownFolders(), SystemClock,
            &FHistory});
    })
{
    // The dialogs open over the window, which exists only now.
    FDialogs.SetOwner(&FWindow);
    FLoggingFolderPicker.SetParent(&FWindow);
    FSummaryFileDialog.SetParent(&FWindow);
    FSeriesFolderPicker.SetParent(&FWindow);
    FSeriesLogsDialog.SetParent(&FWindow);
    FReportFileDialog.SetParent(&FWindow);
    FProgress.SetParent(&FWindow);
    FWindow.setAboutText(AboutText(AAppVersion, QLXLibraryFileName(), ALibrary.LibraryVersion()));
    FHistory.SetOwner(&FWindow);

    TQLXStudioMainForm& form = Form();
    // A queued connection posts the quit, so it runs only once the current handler has returned to
    // the event loop.
    QObject::connect(&form, &TQLXStudioMainForm::TerminateRequested, QCoreApplication::instance(),
                     &QCoreApplication::quit, Qt::QueuedConnection);
    QObject::connect(&FEndpoint, &TStudioEndpoint::LumoraIsAlive, &FWindow,
                     [this, &form](const QString& ALumoraMessagingWindowHandle) {
                         // The message runs through handle like a click, so the window is drawn
                         // afterwards and any failure is shown.
                         FWindow.handle(
                             [&form, ALumoraMessagingWindowHandle] { form.StudioEndpointLumoraIsAlive(ALumoraMessagingWindowHandle); });
                     });
    FHistory.OnOpenSeries = [this, &form](const THistoryStoredSeries& ASeries) {
        // The window comes to the front before the series is opened in it.
        FWindow.raise();
        FWindow.activateWindow();
        FWindow.handle([&form, &ASeries] { form.OpenHistorySeries(ASeries); });
    };
    // A change of the history's status text only redraws the window.
    QObject::connect(&FHistory, &TStudioHistory::StatusTextChanged, &FWindow, &QLXStudioMainWindow::render);
    if (ACommandLine.UnattendedSeriesFolder)
        FUnattended = std::make_unique<UnattendedSeries>(FWindow, *FQLX, *ACommandLine.UnattendedSeriesFolder);
}

TExchangeFolder TQLXStudioParts::ListenForLumora()
{
    TExchangeFolder state = FExchangeFolder;
    // The endpoint listens only on a usable exchange folder. If it fails, the returned copy
    // carries the refusal reason and FExchangeFolder stays unchanged.
    if (state.IsUsable() && !FEndpoint.Listen(state.ResolvedPath))
        state.RefusalReason = StudioEndpointRefusalReason();
    return state;
}

} // namespace qlx::studio
