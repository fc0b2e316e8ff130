#pragma once
// Tries the history server on a worker thread (a login may wait for a
// server that does not answer) while the window shows its progress.

#include "studio/app/IHistoryServerProbe.h"

namespace qlx::studio {

class IProgressDisplay;

class THistoryServerProbe final : public IHistoryServerProbe {
public:
    // A login waits at most this long for an answer.
    static constexpr int ConnectTimeoutS = 5;

    explicit THistoryServerProbe(IProgressDisplay& AProgress) : FProgress(AProgress) {}
    THistoryServerCheck Check(const THistoryServerSettings& AServer) override;

private:
    IProgressDisplay& FProgress;
};

} // namespace qlx::studio
