#pragma once
// The workbench program from start to end: the single-instance lock, the
// driver library, the splash window, the main window and the message loop,
// and the shutdown in order.

namespace qlx::studio {

// Returns the program's exit status: 0 after a normal end (and after
// "--help" or "--version"), 1 when it refused to start, 2 for a command line
// it does not understand.
int RunQLXStudio(int& AArgc, char** AArgv);

} // namespace qlx::studio
