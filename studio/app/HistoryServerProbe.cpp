/*
 * Runs one server check through RunInBackground with a progress of one step; when that reports the
 * run as unfinished, a Failed fault saying the test was cancelled is returned instead of the
 * check.
 */
#include "studio/app/HistoryServerProbe.h"

#include "studio/app/BackgroundWork.h"

namespace qlx::studio {

THistoryServerCheck THistoryServerProbe::Check(const THistoryServerSettings& AServer)
{
    THistoryServerCheck check;
    const bool finished = RunInBackground(FProgress, QStringLiteral("Testing the connection to the history server"), 1,
                                          [&](TWorkProgress& AProgress) {
                                              check = CheckHistoryServer(AServer, ConnectTimeoutS);
                                              AProgress.SetDone(1);
                                          });
    if (!finished)
        return {THistoryServerFault::Failed, QStringLiteral("The test of the connection was cancelled.")};
    return check;
}

} // namespace qlx::studio
