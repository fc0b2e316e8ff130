// lumora-sim: a stand-in for the fruit-quality application on the workbench's
// data exchange. See --help.

#include "tools/common/StopSignals.h"
#include "tools/lumora-sim/Options.h"
#include "tools/lumora-sim/Peer.h"
#include "tools/lumora-sim/Sockets.h"

#include <iostream>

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
    if (options.version) {
        std::cout << "lumora-sim " QLX_VERSION "\n";
        return 0;
    }
    try {
        const sigset_t waitMask = qlx::tools::catchStopSignals();
        const std::string folder = openExchangeFolder(options.folder);
        Peer peer(options, folder, std::cout);
        std::cout << peer.endpoint() << std::endl; // the first line: what a script waits for
        std::cerr << "lumora-sim: announcing " << peer.endpoint() << " to " << folder << "/studio\n";
        peer.run(qlx::tools::stopRequested, &waitMask);
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "lumora-sim: " << error.what() << "\n";
        return 1;
    }
}
