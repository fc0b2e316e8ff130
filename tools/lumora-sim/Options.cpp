/*
 * Parses the simulator's command line into an Options value and supplies its help text.
 * parseOptions walks the arguments once: bare KEY=VALUE words become parameter lines, "--name
 * value" or "--name=value" set fields, and each "--fault" goes through enableFault into
 * Options::faults. The two number parsers, milliseconds and seconds, validate whole strings and
 * cap them at a day. Every rejected input throws OptionError with a message that names the option,
 * so the caller can print it.
 */
#include "tools/lumora-sim/Options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace qlx::lumora {
namespace {

// Accepts only a whole decimal number with nothing before or after it; std::from_chars takes no
// sign, blanks or plus, so "-5", " 5" and "5ms" all throw. The cap of 86400000 is 24 hours in
// milliseconds.
Millis milliseconds(const std::string& what, const std::string& text)
{
    unsigned long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The empty check is needed because from_chars reports an error but would otherwise leave end
    // at the start, which equals the end of an empty text.
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || value > 86400000)
        throw OptionError(what + " needs milliseconds, not \"" + text + "\"");
    return Millis(value);
}

// Accepts fractional seconds up to 86400 (24 hours) and rounds to whole milliseconds, e.g. "1.5"
// gives 1500 ms and "0.0004" gives 0 ms.
Millis seconds(const std::string& what, const std::string& text)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Checking end against the text's end rejects trailing text such as "2s". isfinite rejects
    // "inf" and "nan", which strtod would otherwise take.
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value) || value < 0 || value > 86400)
        throw OptionError(what + " needs seconds, not \"" + text + "\"");
    // llround rounds half away from zero, so "0.0005" becomes 1 ms rather than 0.
    return Millis(std::llround(value * 1000));
}

// Splits "name=value" at the first '='. Only stop-announcing and late-answer take a value, and
// each call sets one field, so repeated --fault options add up and a later value of the same fault
// replaces an earlier one.
void enableFault(Faults& faults, const std::string& fault)
{
    const std::string::size_type equals = fault.find('=');
    const std::string name = fault.substr(0, equals);
    const std::string value = equals == std::string::npos ? std::string() : fault.substr(equals + 1);
    const bool hasValue = equals != std::string::npos;
    if (name == "stop-announcing") {
        // Without "=S" the text "?" is parsed, which always fails, so the error message reads:
        // needs seconds, not "?".
        faults.stopAnnouncing = seconds("stop-announcing=S", hasValue ? value : std::string("?"));
        return;
    }
    if (name == "late-answer") {
        // A bare "late-answer" uses 1500 ms, the default given in the help text.
        faults.lateAnswer = hasValue ? milliseconds("late-answer=MS", value) : Millis(1500);
        return;
    }
    // Faults that take no value are rejected here when given one, e.g. "silent=1", before the name
    // itself is looked up.
    if (hasValue)
        throw OptionError("fault " + name + " takes no value");
    if (name == "silent")
        faults.silent = true;
    else if (name == "no-answer")
        faults.noAnswer = true;
    else if (name == "wrong-data-id")
        faults.wrongDataId = true;
    else if (name == "refuse-transfer")
        faults.refuseTransfer = true;
    else if (name == "hang-transfer")
        faults.hangTransfer = true;
    else if (name == "garbage")
        faults.garbage = true;
    else if (name == "overlong-line")
        faults.overlongLine = true;
    else if (name == "disconnect")
        faults.disconnect = true;
    else
        throw OptionError("unknown fault \"" + name + "\"; see --help");
}

} // namespace

// Handles arguments in order, so a later option of the same name overrides an earlier one, and
// parameters keep their given order in the answer.
Options parseOptions(const std::vector<std::string>& arguments)
{
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            continue;
        }
        if (argument == "--version") {
            options.version = true;
            continue;
        }
        // Any word not starting with "--" is a parameter line, including single-dash words other
        // than -h, which therefore fail as "not KEY=VALUE".
        if (argument.rfind("--", 0) != 0) {
            // The find check runs first, so an empty argument throws here without calling front()
            // on an empty string. "=x" is rejected because its key would be empty.
            if (argument.find('=') == std::string::npos || argument.front() == '=')
                throw OptionError("a parameter line is KEY=VALUE, not \"" + argument + "\"");
            options.parameters.push_back(argument);
            continue;
        }
        std::string name = argument.substr(2);
        // reconnect is the only "--" option without a value, so it is matched before the value is
        // split off. "--reconnect=yes" falls through to the unknown-option error.
        if (name == "reconnect") {
            options.reconnect = true;
            continue;
        }
        std::string value;
        if (const auto equals = name.find('='); equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        } else {
            // The separate-value form always consumes the next argument, even one starting with
            // "--". For example, "--folder --reconnect" sets folder to "--reconnect".
            if (i + 1 >= arguments.size())
                throw OptionError("--" + name + " needs a value");
            value = arguments[++i];
        }
        if (name == "folder") {
            // An empty value, as in "--folder=", leaves the field empty, which selects the default
            // described for that field.
            options.folder = value;
        } else if (name == "endpoint") {
            options.endpoint = value;
        } else if (name == "interval") {
            options.interval = milliseconds("--interval", value);
            // Zero is refused because a 0 ms interval would keep rescheduling the announcement for
            // the same instant.
            if (options.interval.count() == 0)
                throw OptionError("--interval must be at least 1 ms");
        } else if (name == "line-end") {
            if (value == "crlf")
                options.lineEnd = "\r\n";
            else if (value == "lf")
                options.lineEnd = "\n";
            else if (value == "cr")
                options.lineEnd = "\r";
            else
                throw OptionError("--line-end is crlf, lf or cr");
        } else if (name == "keep") {
            options.keepFolder = value;
        } else if (name == "fault") {
            // The fault value is parsed in place and written into options.faults. Its errors carry
            // the fault's own name rather than "--fault".
            enableFault(options.faults, value);
        } else {
            throw OptionError("unknown option --" + name);
        }
    }
    return options;
}

// The text shown for -h and --help; it lists the defaults that parseOptions and Options apply.
std::string helpText()
{
    return "Usage: lumora-sim [options] [KEY=VALUE ...]\n"
           "\n"
           "A stand-in for the fruit-quality application Lumora on the workbench's\n"
           "data exchange. It announces itself to the workbench, answers parameter\n"
           "requests with the KEY=VALUE lines given, takes result transfers and\n"
           "prints each one. Its first output line is its own endpoint's path.\n"
           "It runs until it is stopped (Ctrl-C).\n"
           "\n"
           "  KEY=VALUE          one line of the parameter answer, e.g.\n"
           "                     OBJTIMDEVDET_D__W_CONFIG_NAME=Apple OBJDET_O_CODE=D17\n"
           "                     OBJTIMDET_T_CODE=08:15\n"
           "  --folder DIR       the exchange folder (default: $QLX_EXCHANGE_DIR, else\n"
           "                     $XDG_RUNTIME_DIR/qlxstudio, else /tmp/qlxstudio-<uid>)\n"
           "  --endpoint PATH    own endpoint (default: <folder>/lumora)\n"
           "  --interval MS      announce every MS milliseconds (500)\n"
           "  --reconnect        connect anew for each announcement (default: one\n"
           "                     connection for all of them)\n"
           "  --line-end crlf|lf|cr  line breaks of the parameter answer (crlf)\n"
           "  --keep DIR         keep a copy of every transfer file in DIR\n"
           "  -h, --help         show this text and end\n"
           "  --version          show the version and end\n"
           "\n"
           "Faults (--fault NAME, repeatable):\n"
           "  silent             never announce\n"
           "  stop-announcing=S  stop announcing S seconds after the start\n"
           "  no-answer          ignore parameter requests\n"
           "  late-answer[=MS]   answer parameter requests MS ms late (1500)\n"
           "  wrong-data-id      answer with the data identifier 8581\n"
           "  refuse-transfer    answer result transfers with 0\n"
           "  hang-transfer      never answer result transfers\n"
           "  garbage            a line that is no message on a connection of its own\n"
           "                     before each announcement and each parameter answer;\n"
           "                     a garbage line as the answer to a transfer\n"
           "  overlong-line      the same with a line over 1 MiB\n"
           "  disconnect         the same with half a message and a closed connection\n";
}

} // namespace qlx::lumora
