#pragma once
// The main window's thread seams on the real parts: the connection watcher
// thread over the driver binding, and the hand-over of work to the
// user-interface thread through its event queue.

#include "studio/app/MainFormThreads.h"
#include "studio/binding/UQLXWatcherThread.h"
#include "studio/binding/UiThreadHandOver.h"

namespace qlx::studio {

class TQLXConnectionWatcher final : public IQLXConnectionWatcher {
public:
    // Starts the thread with its work paused; AQLX is not owned.
    explicit TQLXConnectionWatcher(IQLX& AQLX, std::uint32_t AFireFrequencyMS = 1000,
                                   ITickClock& AClock = SystemTickClock());

    void SetNotifications(std::function<void()> AOnConnectionLost,
                          std::function<void()> AOnConnectionEstablished) override;
    void SuspendWork() override { FThread.SuspendWork(); }
    void ResumeWork() override { FThread.ResumeWork(); }
    void TerminateAndWait() override;

    const TQLXWatcherThread& Thread() const { return FThread; }

private:
    TQLXWatcherThread FThread;
};

// Lives on the user-interface thread; Post queues and returns at once.
class TQtUiThreadDispatcher final : public IUiThreadDispatcher {
public:
    void Post(std::function<void()> AWork) override { FHandOver.Post(std::move(AWork)); }

private:
    TUiThreadHandOver FHandOver;
};

} // namespace qlx::studio
