#pragma once
// "Test connection": logs in to the history server as a station would and
// says in one text what works and, when something does not, exactly what
// (the server cannot be reached, the login, the database, TLS, missing
// tables, an older or newer form, no right to add fruits).

#include "studio/store/HistoryServerDatabase.h"

namespace qlx::studio {

struct THistoryServerCheck {
    THistoryServerFault Fault = THistoryServerFault::None;
    QString Text;
};

// On the calling thread; waits at most AConnectTimeoutS for the login. The
// tables are made or brought up to date when the login may, as a station's
// first connection would.
THistoryServerCheck CheckHistoryServer(const THistoryServerSettings& AServer, int AConnectTimeoutS);

} // namespace qlx::studio
