#pragma once
// Starts the qlx-sim program for a test and stops it again.
//
// Started with fork and exec rather than QProcess: Qt starts a child in the
// parent's memory (vfork-like), behind ThreadSanitizer's back, which leaves
// the sanitizer blind to the test thread's later synchronisation and makes
// it report races that are none.

#include <QString>
#include <QStringList>
#include <sys/types.h>

namespace qlx::test {

class SimProcess {
public:
    SimProcess() = default;
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // Starts qlx-sim with the arguments and waits for the terminal path on its
    // first output line; false (with the reason in error()) when none came.
    // After the program ended (kill, waitForExit) it may be started again.
    bool start(const QStringList& arguments);
    QString ptyPath() const { return ptyPath_; }
    QString error() const { return error_; }

    // Waits for the program to end; false on time-out.
    bool waitForExit(int milliseconds);
    // After waitForExit: the exit code, and whether it ended by returning
    // rather than by a signal.
    int exitCode() const;
    bool exitedNormally() const;

    // Asks the program to stop (SIGTERM), or ends it at once (SIGKILL), as
    // switching the instrument off would.
    void terminate();
    void kill();

    static QString programPath();

private:
    void signal(int number);
    void closePipes();

    pid_t pid_ = -1;
    int stdout_ = -1;
    int stderr_ = -1;
    int status_ = 0;
    bool exited_ = false;
    QString ptyPath_;
    QString error_;
};

} // namespace qlx::test
