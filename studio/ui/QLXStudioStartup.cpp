#include "studio/ui/QLXStudioStartup.h"

#include "common/MessageSeam.h"
#include "common/widgets/QtMessageBoxPresenter.h"
#include "studio/app/AboutText.h"
#include "studio/app/AppVersion.h"
#include "studio/app/ApplicationExceptionDisplay.h"
#include "studio/app/CommandLineSwitches.h"
#include "studio/app/QLXConnectionWatcher.h"
#include "studio/app/StartupChecks.h"
#include "studio/app/UExperimentLogging.h"
#include "studio/app/SeriesFiles.h"
#include "studio/app/ULumoraSeriesExchange.h"
#include "studio/binding/UQLX.h"
#include "studio/exchange/ExchangeFolder.h"
#include "studio/exchange/LumoraExchange.h"
#include "studio/exchange/StartupLockFolder.h"
#include "studio/exchange/StudioEndpoint.h"
#include "studio/model/QLXNumberText.h"
#include "studio/ui/QLXStudioApplication.h"
#include "studio/ui/QLXStudioMainWindow.h"
#include "studio/ui/QtFileDialogs.h"
#include "studio/ui/QtMainFormDialogs.h"
#include "studio/ui/QtProgressDisplay.h"
#include "studio/ui/SeriesReportPdf.h"
#include "studio/ui/UQLXStudioSplashScreenForm.h"
#include "studio/ui/UnattendedSeries.h"

#include <QLockFile>
#include <cstdio>
#include <malloc.h>

namespace qlx::studio {
namespace {

MessageAnswer ShowError(const QString& AText)
{
    return showMessage(QStringLiteral("Error"), AText, MessageIcon::Error);
}

// What DEBUGMODE asks for at the very end: the memory still held.
void ReportUnreleasedMemory()
{
    const struct mallinfo2 heap = mallinfo2();
    std::fprintf(stderr, "QLXStudio memory report: %zu bytes still allocated in %zu chunks\n", heap.uordblks,
                 heap.ordblks);
}

} // namespace

int RunQLXStudio(int& AArgc, char** AArgv)
{
    // The command line first: "--help" and "--version" touch no folder, no
    // display and no library.
    QStringList rawArguments;
    for (int i = 0; i < AArgc; ++i)
        rawArguments += QString::fromLocal8Bit(AArgv[i]);
    const TCommandLine commandLine = ParseCommandLine(rawArguments);
    switch (commandLine.Action) {
    case TCommandLine::TAction::ShowHelp:
        std::fputs(UsageText().toLocal8Bit().constData(), stdout);
        return 0;
    case TCommandLine::TAction::ShowVersion:
        std::printf("QLXStudio %s\n", GetAppVersion().toLocal8Bit().constData());
        return 0;
    case TCommandLine::TAction::Refuse:
        std::fprintf(stderr, "QLXStudio: %s\n\n%s", commandLine.Error.toLocal8Bit().constData(),
                     UsageText().toLocal8Bit().constData());
        return 2;
    case TCommandLine::TAction::Run: break;
    }

    TQLXStudioApplication application(AArgc, AArgv);
    useQtMessageBoxes();
    CaptureDecimalSeparator();

    // The driver library first, before any window (the program's own folder
    // first, then the platform's search).
    TQLXLibrary& library = QLXLibrary();
    library.Load();

    const TExchangeFolder exchangeFolder = OpenExchangeFolder();
    const TStartupLockPlace lockPlace = StartupLockPlace(exchangeFolder);
    if (!lockPlace.IsUsable()) {
        ShowError(NoPrivateLockFolderText(lockPlace));
        return 1;
    }
    QLockFile instanceLock(lockPlace.LockFilePath);
    instanceLock.setStaleLockTime(0); // only a lock of a living process counts
    if (!instanceLock.tryLock(0)) {
        ShowError(AlreadyRunningText());
        return 1;
    }
    if (const std::optional<QString> refusal = LibraryStateText(library.LibraryLoadState(), QLXLibraryFileName())) {
        if (!refusal->isEmpty())
            ShowError(*refusal);
        return 1;
    }
    const QStringList arguments = QCoreApplication::arguments();
    const bool debugMode = commandLine.DebugMode;
    const QString version = GetAppVersion();

    int exitStatus = 0;
    try {
        auto splash = std::make_unique<TQLXStudioSplashScreenForm>(version);
        splash->show();
        splash->repaint();

        auto qlxObject = std::make_unique<TQLX>(library.Functions());
        TQLX& qlx = *qlxObject;
        auto watcher = std::make_unique<TQLXConnectionWatcher>(qlx);
        TQtUiThreadDispatcher uiThread;
        QtMainFormDialogs dialogs(qlx);
        TLumoraExchange peer(exchangeFolder.IsUsable() ? exchangeFolder.ResolvedPath : QString());
        TLumoraSeriesExchange exchange(peer, messagePresenter());
        QtFolderPicker loggingFolderPicker;
        QtSaveFileDialog summaryFileDialog;
        TExperimentLogging logging(messagePresenter(), loggingFolderPicker, summaryFileDialog);
        QtFolderPicker seriesFolderPicker;
        QtOpenFilesDialog seriesLogsDialog;
        QtSaveFileDialog reportFileDialog;
        ui::TPdfSeriesReportWriter reportWriter;
        ui::QtProgressDisplay progress;
        TSeriesFiles seriesFiles({messagePresenter(), seriesFolderPicker, seriesLogsDialog, reportFileDialog,
                                  reportWriter, progress});

        ui::QLXStudioMainWindow window([&](IMeasurementChart& AChart, ISummaryChart& ASummary) {
            return std::make_unique<TQLXStudioMainForm>(TQLXStudioMainFormParts{
                std::move(qlxObject), std::move(watcher), uiThread, messagePresenter(), dialogs, AChart, ASummary,
                exchange, logging, seriesFiles, version, arguments});
        });
        window.setAboutText(AboutText(version, QLXLibraryFileName(), library.LibraryVersion()));
        dialogs.SetOwner(&window);
        loggingFolderPicker.SetParent(&window);
        summaryFileDialog.SetParent(&window);
        seriesFolderPicker.SetParent(&window);
        seriesLogsDialog.SetParent(&window);
        reportFileDialog.SetParent(&window);
        progress.SetParent(&window);
        TQLXStudioMainForm& form = window.form();
        QObject::connect(&form, &TQLXStudioMainForm::TerminateRequested, &application, &QCoreApplication::quit,
                         Qt::QueuedConnection);

        TStudioEndpoint endpoint;
        QObject::connect(&endpoint, &TStudioEndpoint::LumoraIsAlive, &form,
                         [&form](const QString& APeer) { form.DefaultHandler(QStringLiteral("CM_LMimHere2"), APeer); });

        splash->UpdateStatus(QStringLiteral("CONNECTING TO QLX. PLEASE WAIT..."));
        form.QLXConnect();
        splash->UpdateStatus(QStringLiteral("STARTING APP..."));
        form.Initialize();
        splash.reset();

        // Without its endpoint the workbench never hears Lumora: the exchange is off.
        TExchangeFolder exchangeState = exchangeFolder;
        if (exchangeState.IsUsable() && !endpoint.Listen(exchangeState.ResolvedPath))
            exchangeState.RefusalReason = StudioEndpointRefusalReason();
        ShowExchangeOffWarning(exchangeState);

        // "--unattended-series <folder>": a demonstration without anybody at the window.
        std::unique_ptr<ui::UnattendedSeries> unattended;
        if (commandLine.UnattendedSeriesFolder)
            unattended = std::make_unique<ui::UnattendedSeries>(window, qlx, *commandLine.UnattendedSeriesFolder);

        if (!form.Terminated()) {
            window.show();
            if (unattended)
                unattended->start();
            exitStatus = application.exec();
            if (unattended && !unattended->succeeded())
                exitStatus = 1;
        }
        instanceLock.unlock();
    } catch (...) {
        // Start-up itself failed: the splash and the window are gone by now.
        ShowApplicationException(messagePresenter(), std::current_exception());
        exitStatus = 1;
    } // the window, its form, the watcher and the binding (which quits the driver) are gone here
    library.Unload();
    if (debugMode)
        ReportUnreleasedMemory();
    return exitStatus;
}

} // namespace qlx::studio
