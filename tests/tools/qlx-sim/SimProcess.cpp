/*
 * Runs qlx-sim as a child of the test with fork and execv, with its stdout and stderr on pipes.
 * start() reads the first stdout line as the terminal path. waitForExit() polls waitpid and
 * records the wait status in status_ and exited_. exitCode() and exitedNormally() only report that
 * status once waitForExit has returned true. pid_ and exited_ decide whether signals are sent,
 * whether the destructor has to stop the child, and whether start() may run again.
 */
#include "tests/tools/qlx-sim/SimProcess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace qlx::test {
namespace {

// Whatever the descriptor holds now, without waiting.
QByteArray readAvailable(int fd)
{
    // Polls with a zero timeout, so the loop ends as soon as the pipe is empty rather than waiting
    // for the child; a closed descriptor (-1) gives an empty array.
    QByteArray bytes;
    char buffer[4096];
    pollfd p{fd, POLLIN, 0};
    while (fd >= 0 && ::poll(&p, 1, 0) > 0) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count <= 0)
            break;
        bytes.append(buffer, count);
    }
    return bytes;
}

} // namespace

// Escalates: SIGTERM, up to 3 s for the child to end, then SIGKILL and another wait, so the child
// is reaped before the pipes are closed.
SimProcess::~SimProcess()
{
    if (pid_ > 0 && !exited_) {
        terminate();
        if (!waitForExit(3000)) {
            kill();
            waitForExit(3000);
        }
    }
    closePipes();
}

QString SimProcess::programPath()
{
    return QStringLiteral(QLX_SIM_PATH);
}

// Resets all per-run state before forking, so a failed or repeated start never reports the path,
// status or error of an earlier run.
bool SimProcess::start(const QStringList& arguments)
{
    // A second start (the instrument switched on again) follows an ended one.
    if (pid_ > 0 && !waitForExit(3000)) {
        error_ = "qlx-sim still runs";
        return false;
    }
    closePipes();
    exited_ = false;
    status_ = 0;
    ptyPath_.clear();
    error_.clear();

    // Everything the child needs is made before the fork.
    const QByteArray program = QFile::encodeName(programPath());
    // texts owns the argument bytes, so the char pointers in argv stay valid up to execv; building
    // them before fork leaves the child only dup2, execv and _exit to call.
    std::vector<QByteArray> texts{program};
    for (const QString& argument : arguments)
        texts.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    int out[2];
    int err[2];
    // O_CLOEXEC keeps the parent's pipe ends out of the program; the dup2 copies on descriptors 1
    // and 2 do not carry the flag, so they survive execv.
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
        error_ = "no pipe for qlx-sim";
        return false;
    }
    pid_ = ::fork();
    // In the child: on an execv failure it leaves with code 127 through _exit.
    if (pid_ == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        ::execv(program.constData(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    stdout_ = out[0];
    stderr_ = err[0];
    // The write ends are already closed at this point, so on a fork failure only the read ends
    // remain to be closed.
    if (pid_ < 0) {
        error_ = "qlx-sim did not start";
        closePipes();
        return false;
    }

    // The first line of its output names the terminal.
    QByteArray line;
    const QDeadlineTimer deadline(5000);
    // Waits in 100 ms steps for up to 5 s; a read of zero or less means the child closed its
    // stdout, for example by ending, and stops the wait early.
    while (!line.contains('\n') && !deadline.hasExpired()) {
        pollfd p{stdout_, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        char buffer[256];
        const ssize_t count = ::read(stdout_, buffer, sizeof buffer);
        if (count <= 0)
            break;
        line.append(buffer, count);
    }
    if (!line.contains('\n')) {
        error_ = "qlx-sim printed no terminal path; stderr: " + QString::fromLocal8Bit(readAvailable(stderr_));
        return false;
    }
    // Only the text before the first line feed is the path; any bytes read after it are dropped,
    // and an empty path makes start fail with no message in error_.
    ptyPath_ = QString::fromLocal8Bit(line.left(line.indexOf('\n'))).trimmed();
    return !ptyPath_.isEmpty();
}

// Returns true at once when there is no child or it was already reaped; otherwise it checks with
// WNOHANG every 5 ms until the child is reaped or the deadline passes.
bool SimProcess::waitForExit(int milliseconds)
{
    if (pid_ <= 0 || exited_)
        return true;
    const QDeadlineTimer deadline(milliseconds);
    for (;;) {
        if (::waitpid(pid_, &status_, WNOHANG) == pid_) {
            exited_ = true;
            return true;
        }
        if (deadline.hasExpired())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

int SimProcess::exitCode() const
{
    // -1 while the child is not reaped, or when it ended by a signal.
    return exited_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

bool SimProcess::exitedNormally() const
{
    return exited_ && WIFEXITED(status_);
}

void SimProcess::terminate()
{
    signal(SIGTERM);
}

void SimProcess::kill()
{
    signal(SIGKILL);
}

void SimProcess::signal(int number)
{
    // A reaped child's pid may belong to another process, so signals go only to a child not yet
    // reaped.
    if (pid_ > 0 && !exited_)
        ::kill(pid_, number);
}

void SimProcess::closePipes()
{
    // Every descriptor is set to -1 after closing, so calling this again, from start and then the
    // destructor, closes nothing twice.
    for (int* fd : {&stdout_, &stderr_}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

} // namespace qlx::test
