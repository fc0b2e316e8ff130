#pragma once
// Watches the link to the instrument: about once a period it asks the
// driver binding whether the link is open and reports each change through
// two notifications. They run on the watcher thread; an owner that touches
// its windows in them hands the work to its own thread and returns at once
// (TUiThreadHandOver), since closing the window waits for this thread.

#include "studio/binding/IQLX.h"
#include "studio/binding/UCommonThread.h"

#include <functional>

namespace qlx::studio {

class TQLXWatcherThread final : public TCommonThread {
public:
    enum TQLXConnectionState { csUnknown, csConnected, csNotConnected };
    using TQLXConnectionStateChangedNotify = std::function<void()>;

    // Starts the thread with its work paused; AQLX is not owned.
    TQLXWatcherThread(std::uint32_t AFireFrequencyMS, IQLX& AQLX, ITickClock& AClock = SystemTickClock());
    ~TQLXWatcherThread() override;

    // The connection check. A notification runs before the new state is
    // stored: one that throws is tried again at the next check.
    void DoWork() override;

    TQLXConnectionState QLXConnectionState() const { return FQLXConnectionState; }

    // Set before the work is first resumed and left alone until the thread
    // has ended; either may be empty.
    const TQLXConnectionStateChangedNotify& OnQLXConnectionLost() const { return FOnQLXConnectionLost; }
    void SetOnQLXConnectionLost(TQLXConnectionStateChangedNotify AValue) { FOnQLXConnectionLost = std::move(AValue); }
    const TQLXConnectionStateChangedNotify& OnQLXConnectionEstablished() const { return FOnQLXConnectionEstablished; }
    void SetOnQLXConnectionEstablished(TQLXConnectionStateChangedNotify AValue)
    {
        FOnQLXConnectionEstablished = std::move(AValue);
    }

private:
    IQLX& FQLX;
    std::atomic<TQLXConnectionState> FQLXConnectionState{csUnknown};
    TQLXConnectionStateChangedNotify FOnQLXConnectionLost;
    TQLXConnectionStateChangedNotify FOnQLXConnectionEstablished;
};

} // namespace qlx::studio
