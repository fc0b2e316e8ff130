#pragma once
// The connection watcher thread as the main window uses it.

#include "studio/app/MainFormThreads.h"
#include "studio/binding/UQLXWatcherThread.h"
#include "studio/binding/UiThreadHandOver.h"

namespace qlx::studio {

class TQLXConnectionWatcher final : public IQLXConnectionWatcher {
public:
    // Starts the thread with its work paused; AQLX must outlive the watcher.
    TQLXConnectionWatcher(std::uint32_t AFireFrequencyMS, IQLX& AQLX) : FThread(AFireFrequencyMS, AQLX) {}

    void SetNotifications(std::function<void()> AOnConnectionLost,
                          std::function<void()> AOnConnectionEstablished) override
    {
        FThread.SetOnQLXConnectionLost(std::move(AOnConnectionLost));
        FThread.SetOnQLXConnectionEstablished(std::move(AOnConnectionEstablished));
    }
    void SuspendWork() override { FThread.SuspendWork(); }
    void ResumeWork() override { FThread.ResumeWork(); }
    void TerminateAndWait() override
    {
        FThread.Terminate();
        FThread.WaitFor();
    }

private:
    TQLXWatcherThread FThread;
};

// Hands the watcher's notifications to the thread this object was made on.
class TQtUiThreadDispatcher final : public IUiThreadDispatcher {
public:
    void Post(std::function<void()> AWork) override { FHandOver.Post(std::move(AWork)); }

private:
    TUiThreadHandOver FHandOver;
};

} // namespace qlx::studio
