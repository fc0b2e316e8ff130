#pragma once
// Long work off the user-interface thread: the work runs on a thread of its
// own while the calling thread shows its progress, keeps the window drawn
// and passes the user's "Cancel" on.

#include <QElapsedTimer>
#include <algorithm>
#include <QString>
#include <atomic>
#include <functional>

namespace qlx::studio {

class IProgressDisplay;

// The calling thread shows the progress at least this often, and a loop of
// work on that thread hands the progress display a turn as often.
constexpr int ProgressIntervalMs = 40;

// What the work sees of its progress: the steps done, and the user's wish
// to stop.
class TWorkProgress {
public:
    void SetDone(int ADone) { FDone = ADone; }
    int Done() const { return FDone; }
    bool StopRequested() const { return FStopRequested; }
    void RequestStop() { FStopRequested = true; }

private:
    std::atomic<int> FDone{0};
    std::atomic<bool> FStopRequested{false};
};

// Runs AWork on a thread of its own and waits for it. Meanwhile the calling
// thread shows the progress of ATotal steps every ProgressIntervalMs, lets
// the window draw itself (user input waits for the progress dialog, which is
// modal to the window, or for the end) and asks the work to stop when the
// user cancels. False when the user cancelled (the work has ended by then,
// its result is to be dropped); an exception of the work reaches the caller.
bool RunInBackground(IProgressDisplay& AProgress, const QString& ATitle, int ATotal,
                     const std::function<void(TWorkProgress&)>& AWork);

// For work that must stay on the user-interface thread (the window's
// charts): shows the progress when ProgressIntervalMs have passed since the
// last time (and at the last step) and lets the window draw itself. False
// when the user cancelled. Made when the work begins: it starts the
// progress display at 0 steps.
class TProgressTurns {
public:
    TProgressTurns(IProgressDisplay& AProgress, QString ATitle, int ATotal);
    bool Step(int ADone);
    // For work that learns its size on the way.
    void SetTotal(int ATotal) { FTotal = std::max(ATotal, 1); }

private:
    IProgressDisplay& FProgress;
    QString FTitle;
    int FTotal;
    QElapsedTimer FSinceShown;
};

} // namespace qlx::studio
