/*
 * Puts the watcher thread behind the main window's watcher interface. The notifications go
 * straight to the thread, and ending the watcher requests termination and then blocks until the
 * thread has finished.
 */
#include "studio/app/QLXConnectionWatcher.h"

namespace qlx::studio {

TQLXConnectionWatcher::TQLXConnectionWatcher(IQLX& AQLX, std::uint32_t AFireFrequencyMS, ITickClock& AClock)
    : FThread(AFireFrequencyMS, AQLX, AClock)
{
}

void TQLXConnectionWatcher::SetNotifications(std::function<void()> AOnConnectionLost,
                                             std::function<void()> AOnConnectionEstablished)
{
    FThread.SetOnQLXConnectionLost(std::move(AOnConnectionLost));
    FThread.SetOnQLXConnectionEstablished(std::move(AOnConnectionEstablished));
}

void TQLXConnectionWatcher::TerminateAndWait()
{
    FThread.Terminate();
    FThread.WaitFor();
}

} // namespace qlx::studio
