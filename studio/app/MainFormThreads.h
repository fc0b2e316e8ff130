#pragma once
// What the main window needs of the connection watcher, and the hand-over of
// its notifications from the watcher's thread to the user-interface thread.

#include <functional>

namespace qlx::studio {

class IQLXConnectionWatcher {
public:
    virtual ~IQLXConnectionWatcher() = default;
    // Set before the work is first resumed; called on the watcher's thread.
    virtual void SetNotifications(std::function<void()> AOnConnectionLost,
                                  std::function<void()> AOnConnectionEstablished) = 0;
    virtual void SuspendWork() = 0;
    virtual void ResumeWork() = 0;
    // Requests the end of the thread and waits for it; no notification comes after.
    virtual void TerminateAndWait() = 0;
};

// Runs work on the user-interface thread later, in the order posted. Post may
// be called from any thread and never waits for the work.
class IUiThreadDispatcher {
public:
    virtual ~IUiThreadDispatcher() = default;
    virtual void Post(std::function<void()> AWork) = 0;
};

} // namespace qlx::studio
