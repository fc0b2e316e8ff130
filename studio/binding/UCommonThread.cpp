/*
 * Runs a derived class's work step on its own thread: Execute loops, blocking while the run event
 * is cleared, calls DoWork whenever the tick count reaches the next due time, then sleeps for the
 * wake-up interval. Suspend and resume set the run event under the mutex; Terminate sets the
 * terminated flag and wakes any waiter, and Stop also joins the thread.
 */
#include "studio/binding/UCommonThread.h"

#include <QDebug>
#include <exception>

namespace qlx::studio {

TCommonThread::TCommonThread(std::uint32_t AFireFrequencyMS, bool ASuspended, ITickClock& AClock)
    : FFireFrequencyMS(AFireFrequencyMS)
    , FClock(AClock)
{
    if (ASuspended)
        SuspendWork();
    else
        ResumeWork();
}

TCommonThread::~TCommonThread()
{
    // Repeats the derived destructor's Stop; by then the thread has been joined and is no longer
    // joinable, so WaitFor returns at once.
    Stop();
}

void TCommonThread::Start()
{
    FThread = std::thread([this] { Execute(); });
}

void TCommonThread::Stop()
{
    Terminate();
    WaitFor();
}

void TCommonThread::SuspendWork()
{
    FSuspended = true;
    // The event is cleared under the lock, so a loop already past its wait finishes its step and
    // blocks at the next wait.
    std::lock_guard lock(FEventMutex);
    FThreadRunningEvent = false;
}

void TCommonThread::ResumeWork()
{
    FSuspended = false;
    {
        std::lock_guard lock(FEventMutex);
        FThreadRunningEvent = true;
    }
    FEventSignalled.notify_all();
}

void TCommonThread::Terminate()
{
    {
        std::lock_guard lock(FEventMutex);
        FTerminated = true;
    }
    // Notified after the lock is released, so a woken loop can take the mutex at once.
    FEventSignalled.notify_all();
    TerminatedSet();
}

void TCommonThread::TerminatedSet()
{
    if (FSuspended)
        ResumeWork();
}

void TCommonThread::WaitFor()
{
    // Joining from the thread itself would deadlock, so a Stop called from within DoWork skips the
    // join.
    if (FThread.joinable() && FThread.get_id() != std::this_thread::get_id())
        FThread.join();
}

bool TCommonThread::WaitForRunningEvent()
{
    std::unique_lock lock(FEventMutex);
    FEventSignalled.wait(lock, [this] { return FThreadRunningEvent || FTerminated; });
    return !FTerminated;
}

void TCommonThread::Execute()
{
    // Starting at 0 makes the first step run at once; e.g. with a period of 1000 ms and a step
    // ending at tick 5000, the next runs on the first wake at or after 6000.
    std::uint64_t next = 0;
    while (!FTerminated) {
        if (!WaitForRunningEvent())
            break;
        if (FClock.TickCountMS() >= next) {
            RunWorkStep();
            // Measured from the step's end, so a slow step pushes later steps back instead of
            // making them pile up.
            next = FClock.TickCountMS() + FFireFrequencyMS;
        }
        // A due step can start up to one wake-up interval late, and a Terminate may take as long
        // to be seen.
        FClock.Sleep(WakeUpIntervalMS);
    }
}

void TCommonThread::RunWorkStep()
{
    // An exception leaving a thread's body ends the program: the loop keeps
    // it here and goes on with the next step.
    try {
        DoWork();
    } catch (const std::exception& error) {
        qWarning("The work step of a worker thread failed: %s", error.what());
    } catch (...) {
        qWarning("The work step of a worker thread failed.");
    }
}

} // namespace qlx::studio
