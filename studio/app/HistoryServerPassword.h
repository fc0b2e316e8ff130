#pragma once
// The password of the history server when libpq's password file has none:
// asked once per run of the program and kept in memory only.

#include "studio/store/HistoryServerSettings.h"

namespace qlx::studio {

class IPasswordPrompt;

// Asks the user for the login's password and remembers it for this run;
// false when the user cancelled.
bool AskHistoryServerPassword(IPasswordPrompt& APrompt, const THistoryServerSettings& AServer);

} // namespace qlx::studio
