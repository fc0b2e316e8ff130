#pragma once
// How the settings dialog tries a history server: the workbench hands in
// THistoryServerProbe (the login on a worker while the window shows the
// progress), logic tests a fake with scripted answers.

#include "studio/store/HistoryServerCheck.h"

namespace qlx::studio {

class IHistoryServerProbe {
public:
    virtual ~IHistoryServerProbe() = default;
    virtual THistoryServerCheck Check(const THistoryServerSettings& AServer) = 0;
};

} // namespace qlx::studio
