#include "studio/app/BackgroundWork.h"

#include "studio/app/IProgressDisplay.h"

#include <QCoreApplication>
#include <chrono>
#include <exception>
#include <thread>

namespace qlx::studio {
namespace {

// How often the waiting thread looks whether the work has ended.
constexpr int PollIntervalMs = 5;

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
    // The first call starts the progress display's clock.
    if (!AProgress.ShowProgress(ATitle, 0, ATotal))
        return false;
    TWorkProgress progress;
    std::exception_ptr failure;
    std::atomic<bool> finished{false};
    bool cancelled = false;
    // Joined before its results are read, and when the block is left by an
    // exception of the progress display.
    std::jthread worker([&] {
        try {
            AWork(progress);
        } catch (...) {
            failure = std::current_exception();
        }
        finished = true;
    });
    QElapsedTimer sinceShown;
    sinceShown.start();
    while (!finished) {
        std::this_thread::sleep_for(std::chrono::milliseconds(PollIntervalMs));
        if (finished || sinceShown.elapsed() < ProgressIntervalMs)
            continue;
        if (!cancelled && !AProgress.ShowProgress(ATitle, progress.Done(), ATotal)) {
            cancelled = true;
            progress.RequestStop();
        }
        LetTheWindowDraw();
        sinceShown.restart();
    }
    worker.join();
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
