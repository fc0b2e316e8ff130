#include "studio/app/BackgroundWork.h"

#include "studio/app/IProgressDisplay.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <exception>
#include <memory>

namespace qlx::studio {
namespace {

// The window draws itself; clicks and keys wait, so that nothing starts
// inside the work. Once the progress dialog is up, it takes them.
void LetTheWindowDraw()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

bool RunInBackground(IProgressDisplay& AProgress, const QString& ATitle, int ATotal,
                     const std::function<void(TWorkProgress&)>& AWork)
{
    TWorkProgress progress;
    std::exception_ptr failure;
    const std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            AWork(progress);
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    // The first call starts the progress display's clock.
    bool cancelled = !AProgress.ShowProgress(ATitle, 0, ATotal);
    if (cancelled)
        return false;
    thread->start();
    while (!thread->wait(QDeadlineTimer(ProgressIntervalMs))) {
        if (!cancelled && !AProgress.ShowProgress(ATitle, progress.Done(), ATotal)) {
            cancelled = true;
            progress.RequestStop();
        }
        LetTheWindowDraw();
    }
    if (failure)
        std::rethrow_exception(failure);
    // A "Cancel" pressed at the very end still counts.
    return !cancelled && AProgress.ShowProgress(ATitle, progress.Done(), ATotal);
}

TProgressTurns::TProgressTurns(IProgressDisplay& AProgress, QString ATitle, int ATotal)
    : FProgress(AProgress)
    , FTitle(std::move(ATitle))
    , FTotal(ATotal)
{
    // Starts the progress display's clock; nobody can have cancelled yet.
    FProgress.ShowProgress(FTitle, 0, FTotal);
    FSinceShown.start();
}

bool TProgressTurns::Step(int ADone)
{
    if (ADone < FTotal && FSinceShown.elapsed() < ProgressIntervalMs)
        return true;
    if (!FProgress.ShowProgress(FTitle, ADone, FTotal))
        return false;
    LetTheWindowDraw();
    FSinceShown.restart();
    return true;
}

} // namespace qlx::studio
