#pragma once
#include <QCoreApplication>
#include <QDeadlineTimer>

namespace qlx::test {

// Lets the thread's events run until the condition holds; false when it did
// not hold within the time.
template <typename Condition>
bool waitFor(Condition condition, int milliseconds = 10000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace qlx::test
