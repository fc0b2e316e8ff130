#pragma once
// How the simulators end: Ctrl-C, SIGTERM or SIGHUP set a flag that their
// poll loop reads; the signals only get in while the loop waits.

#include <csignal>
#include <initializer_list>

namespace qlx::tools {

// Set once a stop signal came.
inline volatile std::sig_atomic_t stopRequested = 0;

// Catches the stop signals, ignores SIGPIPE, and blocks the stop signals
// outside the wait; returns the mask for the wait (ppoll).
inline sigset_t catchStopSignals()
{
    struct sigaction action {};
    action.sa_handler = [](int) { stopRequested = 1; };
    sigemptyset(&action.sa_mask);
    sigset_t blocked;
    sigemptyset(&blocked);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal, &action, nullptr);
        sigaddset(&blocked, signal);
    }
    std::signal(SIGPIPE, SIG_IGN);
    sigset_t waitMask;
    sigprocmask(SIG_BLOCK, &blocked, &waitMask);
    return waitMask;
}

} // namespace qlx::tools
