// qlx-sim: a virtual firmness tester on a pseudo-terminal. See --help.

#include "tools/common/StopSignals.h"
#include "tools/qlx-sim/ControlChannel.h"
#include "tools/qlx-sim/FruitModel.h"
#include "tools/qlx-sim/Instrument.h"
#include "tools/qlx-sim/Options.h"
#include "tools/qlx-sim/PseudoTerminal.h"
#include "tools/qlx-sim/Server.h"
#include "tools/qlx-sim/SymbolicLink.h"
#include "tools/qlx-sim/Transcript.h"
#include "tools/qlx-sim/Transport.h"

#include <iostream>
#include <memory>

namespace {

// --csv takes precedence, and --fruit is then ignored. The profile lookup cannot come back empty
// because parseOptions already checked the name.
std::shared_ptr<const qlx::sim::FruitSource> fruitSource(const qlx::sim::Options& options)
{
    using namespace qlx::sim;
    if (!options.csvPath.empty())
        return std::make_shared<RecordedFruit>(readSampleCsv(options.csvPath));
    return std::make_shared<ProfileFruits>(*findProfile(options.fruit), options.seed);
}

} // namespace

int main(int argc, char** argv)
{
    using namespace qlx::sim;
    Options options;
    try {
        // Usage errors exit with 2; failures while running exit with 1 below.
        options = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const OptionError& error) {
        std::cerr << "qlx-sim: " << error.what() << "\nTry qlx-sim --help.\n";
        return 2;
    }
    if (options.help) {
        std::cout << helpText();
        return 0;
    }
    if (options.version) {
        std::cout << "qlx-sim " QLX_VERSION "\n";
        return 0;
    }
    try {
        // The returned mask is handed to Server::run together with stopRequested.
        const sigset_t waitMask = qlx::tools::catchStopSignals();
        // The one seed feeds the instrument, the fruit profile and the transport.
        Instrument instrument(options.settings, options.behaviour, options.faults, fruitSource(options),
                              options.seed);
        Transport transport(options.faults, options.pacedLine, options.seed);
        // Without a path, a default-constructed Transcript is used.
        Transcript transcript = options.transcriptPath.empty() ? Transcript() : Transcript(options.transcriptPath);
        PseudoTerminal line;
        // Both the control channel and the link stay null when not requested; control.get() then
        // passes null to Server.
        std::unique_ptr<ControlChannel> control;
        if (!options.controlPath.empty())
            control = std::make_unique<ControlChannel>(options.controlPath);
        std::unique_ptr<SymbolicLink> link;
        if (!options.linkPath.empty())
            link = std::make_unique<SymbolicLink>(options.linkPath, line.slavePath());

        // std::endl flushes, so a waiting script gets the path before serving begins.
        std::cout << line.slavePath() << std::endl; // the first line: what a script waits for
        std::cerr << "qlx-sim: instrument " << options.settings.version << " on " << line.slavePath() << "\n";

        // On return, locals are destroyed in reverse order, so the link and the control channel go
        // before the terminal.
        Server(instrument, transport, line, control.get(), transcript).run(qlx::tools::stopRequested, &waitMask);
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "qlx-sim: " << error.what() << "\n";
        return 1;
    }
}
