#include "studio/ui/QLXStudioStartup.h"

#include "common/MessageSeam.h"
#include "common/widgets/QtMessageBoxPresenter.h"
#include "studio/app/AppVersion.h"
#include "studio/app/ApplicationExceptionDisplay.h"
#include "studio/app/CommandLineSwitches.h"
#include "studio/app/StartupChecks.h"
#include "studio/binding/QLXLibrary.h"
#include "studio/exchange/ExchangeFolder.h"
#include "studio/exchange/StartupLockFolder.h"
#include "studio/model/QLXNumberText.h"
#include "studio/ui/MemoryReport.h"
#include "studio/ui/QLXStudioApplication.h"
#include "studio/ui/QLXStudioParts.h"
#include "studio/ui/UQLXStudioSplashScreenForm.h"

#include <QLockFile>
#include <cstdio>

namespace qlx::studio {
namespace {

MessageAnswer ShowError(const QString& AText)
{
    return showMessage(QStringLiteral("Error"), AText, MessageIcon::Error);
}

// "--help", "--version" or a command line refused: what to print and the
// exit status; none when the workbench is to run.
std::optional<int> AnswerWithoutRunning(const TCommandLine& ACommandLine)
{
    switch (ACommandLine.Action) {
    case TCommandLine::TAction::ShowHelp:
        std::fputs(UsageText().toLocal8Bit().constData(), stdout);
        return 0;
    case TCommandLine::TAction::ShowVersion:
        std::printf("QLXStudio %s\n", GetAppVersion().toLocal8Bit().constData());
        return 0;
    case TCommandLine::TAction::Refuse:
        std::fprintf(stderr, "QLXStudio: %s\n\n%s", ACommandLine.Error.toLocal8Bit().constData(),
                     UsageText().toLocal8Bit().constData());
        return 2;
    case TCommandLine::TAction::Run:
        break;
    }
    return std::nullopt;
}

// From the splash to the end of the message loop: the parts made, the
// driver connected, settings and configurations read, the exchange heard,
// the window shown. The lock is released when the loop has ended, before the
// parts go.
int RunWorkbench(TQLXStudioApplication& AApplication, TQLXLibrary& ALibrary, const TCommandLine& ACommandLine,
                 const TExchangeFolder& AExchangeFolder, QLockFile& AInstanceLock)
{
    const QString version = GetAppVersion();
    auto splash = std::make_unique<TQLXStudioSplashScreenForm>(version);
    splash->show();
    splash->repaint();

    TQLXStudioParts parts(ALibrary, AExchangeFolder, ACommandLine, version);
    TQLXStudioMainForm& form = parts.Form();
    splash->UpdateStatus(QStringLiteral("CONNECTING TO QLX. PLEASE WAIT..."));
    form.QLXConnect();
    splash->UpdateStatus(QStringLiteral("STARTING APP..."));
    form.Initialize();
    splash.reset();
    ShowExchangeOffWarning(parts.ListenForLumora());

    int exitStatus = 0;
    if (!form.Terminated()) {
        parts.Window().show();
        parts.History().Start(form.Settings());
        if (UnattendedSeries* unattended = parts.Unattended())
            unattended->start();
        exitStatus = AApplication.exec();
        if (parts.Unattended() && !parts.Unattended()->succeeded())
            exitStatus = 1;
        parts.History().Stop();
    }
    AInstanceLock.unlock();
    return exitStatus;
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
    if (const std::optional<int> answered = AnswerWithoutRunning(commandLine))
        return *answered;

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

    int exitStatus = 0;
    try {
        exitStatus = RunWorkbench(application, library, commandLine, exchangeFolder, instanceLock);
    } catch (...) {
        // Start-up itself failed: the splash and the window are gone by now.
        ShowApplicationException(messagePresenter(), std::current_exception());
        exitStatus = 1;
    } // the window, its form, the watcher and the binding (which quits the driver) are gone here
    library.Unload();
    if (commandLine.DebugMode)
        ReportUnreleasedMemory();
    return exitStatus;
}

} // namespace qlx::studio
