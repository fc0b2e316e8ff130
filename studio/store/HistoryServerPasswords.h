#pragma once
// Passwords of the history server given by the user, kept in memory for the
// rest of the program's run and never written anywhere; each login is asked
// for once per run. Any thread may ask.

#include "studio/store/HistoryServerSettings.h"

namespace qlx::studio {

void RememberHistoryServerPassword(const THistoryServerSettings& AServer, const QString& APassword);
// Empty when none was given for that login (libpq then looks in its password file).
QString RememberedHistoryServerPassword(const THistoryServerSettings& AServer);
void ForgetHistoryServerPassword(const THistoryServerSettings& AServer);

} // namespace qlx::studio
