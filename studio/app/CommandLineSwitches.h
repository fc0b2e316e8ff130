#pragma once
// Switches on the workbench's command line, read before anything else of
// the program runs: "--help" and "--version" end it before a folder, the
// display or the driver library is touched, and an unknown switch is refused.

#include <QStringList>
#include <optional>

namespace qlx::studio {

// "DEBUGMODE" written after "-" or "/", in any case; the program name (first
// argument) is not a switch.
bool HasDebugModeSwitch(const QStringList& AArguments);

struct TCommandLine {
    enum class TAction { Run, ShowHelp, ShowVersion, Refuse };
    TAction Action = TAction::Run;
    bool DebugMode = false;
    // "--unattended-series <folder>"
    std::optional<QString> UnattendedSeriesFolder;
    // Why the command line was refused.
    QString Error;
};

// Reads the arguments (the first is the program's name). Qt's own options
// (-platform, -style, ...) are left to Qt; "--help" or "--version" anywhere
// wins over everything else but a refused switch before it.
TCommandLine ParseCommandLine(const QStringList& AArguments);

// The usage text of "--help", lines of at most 80 characters, each ended by a
// line feed.
QString UsageText();

} // namespace qlx::studio
