#pragma once
// Progress of a long operation as the logic reports it; the window shows a
// progress dialog, logic tests a fake that records (and may stop).

#include <QString>

namespace qlx::studio {

class IProgressDisplay {
public:
    virtual ~IProgressDisplay() = default;
    // ADone of ATotal steps of the operation ATitle are done; false when the
    // user asked to stop it.
    virtual bool ShowProgress(const QString& ATitle, int ADone, int ATotal) = 0;
    // The operation has ended.
    virtual void HideProgress() = 0;
};

} // namespace qlx::studio
