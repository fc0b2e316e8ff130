#pragma once
// Switches on the workbench's command line.

#include <QStringList>

namespace qlx::studio {

// "DEBUGMODE" written after "-" or "/", in any case; the program name (first
// argument) is not a switch.
bool HasDebugModeSwitch(const QStringList& AArguments);

} // namespace qlx::studio
