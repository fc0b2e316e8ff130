#pragma once
// The stand-in's command line.

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace qlx::lumora {

using Millis = std::chrono::milliseconds;

struct Faults {
    bool silent = false;                  // never announce
    std::optional<Millis> stopAnnouncing; // stop announcing this long after the start
    bool noAnswer = false;                // ignore parameter requests
    std::optional<Millis> lateAnswer;     // answer parameter requests this late
    bool wrongDataId = false;             // answer with data identifier 8581
    bool refuseTransfer = false;          // answer transfers with 0
    bool hangTransfer = false;            // never answer transfers
    bool garbage = false;                 // garbage lines (see the help text)
    bool overlongLine = false;            // lines over 1 MiB
    bool disconnect = false;              // closing in the middle of a message
};

struct Options {
    std::string folder;   // the exchange folder; empty: from the environment
    std::string endpoint; // own endpoint; empty: <folder>/lumora
    Millis interval{500};
    std::vector<std::string> parameters; // key=value lines of the answer
    std::string lineEnd = "\r\n";
    std::string keepFolder; // a copy of each transfer file goes here
    bool reconnect = false; // a new connection for each announcement
    Faults faults;
    bool help = false;
    bool version = false;
};

struct OptionError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

// Parses the arguments after the program name; throws OptionError naming the
// option.
Options parseOptions(const std::vector<std::string>& arguments);

std::string helpText();

} // namespace qlx::lumora
