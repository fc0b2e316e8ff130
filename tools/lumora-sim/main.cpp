// lumora-sim: a stand-in for the fruit-quality application on the workbench's
// data exchange. See --help.

#include "tools/lumora-sim/Options.h"
#include "tools/lumora-sim/Peer.h"
#include "tools/lumora-sim/Sockets.h"

#include <csignal>
#include <iostream>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int)
{
    stopRequested = 1;
}

// Blocks the stop signals outside the wait and returns the mask for the wait.
sigset_t catchStopSignals()
{
    struct sigaction action {};
    action.sa_handler = requestStop;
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

} // namespace

int main(int argc, char** argv)
{
    using namespace qlx::lumora;
    Options options;
    try {
        options = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const OptionError& error) {
        std::cerr << "lumora-sim: " << error.what() << "\nTry lumora-sim --help.\n";
        return 2;
    }
    if (options.help) {
        std::cout << helpText();
        return 0;
    }
    try {
        const sigset_t waitMask = catchStopSignals();
        const std::string folder = openExchangeFolder(options.folder);
        Peer peer(options, folder, std::cout);
        std::cout << peer.endpoint() << std::endl; // the first line: what a script waits for
        std::cerr << "lumora-sim: announcing " << peer.endpoint() << " to " << folder << "/studio\n";
        peer.run(stopRequested, &waitMask);
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "lumora-sim: " << error.what() << "\n";
        return 1;
    }
}
