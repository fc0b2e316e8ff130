#pragma once
// Hands work from another thread to the thread this object lives on (the
// user-interface thread) without waiting for it: the work is queued and the
// caller returns at once. Queued work runs in the order it came. A closing
// window calls DropPending (or destroys the object), after which queued work
// no longer runs.

#include <QObject>
#include <functional>

namespace qlx::studio {

class TUiThreadHandOver final : public QObject {
    Q_OBJECT
public:
    explicit TUiThreadHandOver(QObject* AParent = nullptr);

    // Queues AWork; callable from any thread.
    void Post(std::function<void()> AWork);
    // A notification that posts AWork, for the connection watcher.
    std::function<void()> Wrap(std::function<void()> AWork);
    // Work queued so far and later is dropped.
    void DropPending();

private:
    bool FDropped = false; // read and written on this object's thread only
};

} // namespace qlx::studio
