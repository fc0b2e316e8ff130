/*
 * Polls the binding's connection flag on the worker thread and turns each change into one of the
 * two notifications, keeping the last seen state atomically for readers on other threads.
 */
#include "studio/binding/UQLXWatcherThread.h"

namespace qlx::studio {

TQLXWatcherThread::TQLXWatcherThread(std::uint32_t AFireFrequencyMS, IQLX& AQLX, ITickClock& AClock)
    : TCommonThread(AFireFrequencyMS, true, AClock)
    , FQLX(AQLX)
{
    // Started last, once every member is built, with its work paused as the base constructor was
    // told.
    Start();
}

TQLXWatcherThread::~TQLXWatcherThread()
{
    Stop();
}

void TQLXWatcherThread::DoWork()
{
    const bool connected = FQLX.Connected();
    const TQLXConnectionState state = FQLXConnectionState;
    // From csUnknown the state is stored without any notification, so the first check only records
    // what it finds.
    if (connected && state != csConnected) {
        if (state == csNotConnected && FOnQLXConnectionEstablished)
            FOnQLXConnectionEstablished();
        FQLXConnectionState = csConnected;
    } else if (!connected && state != csNotConnected) {
        if (state == csConnected && FOnQLXConnectionLost)
            FOnQLXConnectionLost();
        FQLXConnectionState = csNotConnected;
    }
}

} // namespace qlx::studio
