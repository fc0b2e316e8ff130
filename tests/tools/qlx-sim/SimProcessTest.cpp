// The qlx-sim program over a real pseudo-terminal, with raw bytes.

#include "tests/tools/qlx-sim/SimProcess.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace qlx::test {
namespace {

// The PC's end of the line, without any driver code.
class LineEnd {
public:
    // O_NONBLOCK keeps a read after poll from blocking; O_NOCTTY keeps the terminal from becoming
    // the test process's controlling terminal.
    explicit LineEnd(const QString& path) : fd_(::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK)) {}
    ~LineEnd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool isOpen() const { return fd_ >= 0; }

    // ASSERT_EQ in a void member only returns from write, so the test goes on after a short write
    // and fails later on its reads.
    void write(const QByteArray& bytes) { ASSERT_EQ(::write(fd_, bytes.constData(), bytes.size()), bytes.size()); }

    // Reads until `expected` has arrived or the time is up; returns everything read.
    QByteArray readUntil(const QByteArray& expected, int milliseconds = 3000)
    {
        const QDeadlineTimer deadline(milliseconds);
        // received_ holds every byte since the last clear(), so expected may match bytes from an
        // earlier read; each poll waits at most 100 ms so the deadline and a hang-up are checked
        // often.
        while (!received_.contains(expected) && !deadline.hasExpired() && !hungUp_)
            readSome(static_cast<int>(std::min<qint64>(deadline.remainingTime(), 100)));
        return received_;
    }

    // Reads for the given time.
    QByteArray readFor(int milliseconds)
    {
        const QDeadlineTimer deadline(milliseconds);
        // Unlike readUntil this spends the whole time unless the line hangs up, so it is used to
        // show that nothing, or nothing more, arrives.
        while (!deadline.hasExpired() && !hungUp_)
            readSome(static_cast<int>(std::min<qint64>(deadline.remainingTime(), 50)));
        return received_;
    }

    void clear() { received_.clear(); }
    bool hungUp() const { return hungUp_; }

private:
    void readSome(int waitMs)
    {
        pollfd fd{fd_, POLLIN, 0};
        // At least 1 ms, because remainingTime() is 0 once the deadline passed and poll would then
        // return at once.
        if (::poll(&fd, 1, std::max(waitMs, 1)) <= 0)
            return;
        char buffer[8192];
        const ssize_t count = ::read(fd_, buffer, sizeof buffer);
        if (count > 0)
            received_.append(buffer, count);
        else if (count == 0 || (errno != EAGAIN && errno != EINTR))
            hungUp_ = true;
        // POLLHUP is checked as well, since a read may still return bytes while the far side has
        // already closed.
        if (fd.revents & POLLHUP)
            hungUp_ = true;
    }

    int fd_;
    QByteArray received_;
    bool hungUp_ = false;
};

// Each exchange clears the received bytes first, so the equality check compares only the answer to
// the settings request; the session ends with the program's own quit command and an exit code of
// 0.
TEST(SimProcess, ServesLoginSettingsAndAReadingUntilQuit)
{
    QTemporaryDir dir;
    const QString transcript = dir.filePath("transcript.txt");
    SimProcess sim;
    ASSERT_TRUE(sim.start({"--transcript", transcript})) << sim.error().toStdString();
    EXPECT_TRUE(sim.ptyPath().startsWith("/dev/pts/")) << sim.ptyPath().toStdString();

    LineEnd line(sim.ptyPath());
    ASSERT_TRUE(line.isOpen());
    line.write("o 70836u");
    EXPECT_TRUE(line.readUntil("60382u#").contains("60382u#"));
    line.clear();
    line.write("?R");
    EXPECT_EQ(line.readUntil("30y?#"), "5000R?#30y?#");
    line.clear();
    line.write("r");
    const QByteArray reading = line.readUntil("D#");
    // The reading must start with its fixed prefix, hold more than 400 repetitions of one record
    // marker and contain the end marker before the terminating one.
    EXPECT_TRUE(reading.startsWith("i#\x04@#"));
    EXPECT_GT(reading.count("l#"), 400);
    EXPECT_TRUE(reading.contains("S#"));

    line.write("ou");
    ASSERT_TRUE(sim.waitForExit(3000));
    EXPECT_EQ(sim.exitCode(), 0);

    QFile file(transcript);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // Transcript lines mark input with " in  " (two spaces) and output with " out "; a control
    // byte appears as a backslash-x escape in the text, not as the raw byte.
    EXPECT_TRUE(text.contains(" in  o 70836u\n"));
    EXPECT_TRUE(text.contains(" out 60382u#P@#\n"));
    EXPECT_TRUE(text.contains(" out i#\\x04@#"));
    EXPECT_TRUE(text.contains(" in  ou\n"));
}

// With the button start mode a request alone gets no reading; only the press on the control pipe
// starts it, and the link must name the same terminal as ptyPath.
TEST(SimProcess, ButtonOnTheControlPipeStartsTheReadingAndTheLinkFollowsTheTerminal)
{
    QTemporaryDir dir;
    const QString control = dir.filePath("control");
    const QString link = dir.filePath("ttyQLX");
    {
        SimProcess sim;
        ASSERT_TRUE(sim.start({"--start", "button", "--control", control, "--link", link}))
            << sim.error().toStdString();
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), sim.ptyPath());

        LineEnd line(link); // the link reaches the same line
        ASSERT_TRUE(line.isOpen());
        line.write("r");
        // Three hundred milliseconds of silence stand for the simulator waiting for the button.
        EXPECT_EQ(line.readFor(300), QByteArray());

        QFile pipe(control);
        ASSERT_TRUE(pipe.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        // Unbuffered makes each write reach the pipe at once instead of waiting in QFile's buffer.
        pipe.write("press\n");
        EXPECT_TRUE(line.readUntil("D#").contains("S#"));

        pipe.write("quit\n");
        ASSERT_TRUE(sim.waitForExit(3000));
    }
    EXPECT_FALSE(QFileInfo::exists(link)); // removed with the pipe when the simulator ends
    EXPECT_FALSE(QFileInfo::exists(control));
}

// The lose-line fault ends the line after one full reading: the test sees the hang-up within 2 s
// and the program still ends by itself with code 0.
TEST(SimProcess, LosingTheLineHangsUpAfterTheReading)
{
    SimProcess sim;
    ASSERT_TRUE(sim.start({"--fault", "lose-line=1"})) << sim.error().toStdString();
    LineEnd line(sim.ptyPath());
    line.write("r");
    EXPECT_TRUE(line.readUntil("D#").contains("S#"));
    line.readFor(2000);
    EXPECT_TRUE(line.hungUp());
    ASSERT_TRUE(sim.waitForExit(3000));
    EXPECT_EQ(sim.exitCode(), 0);
}

// SIGTERM is caught and ends the program through its normal path, so the exit is by return with
// code 0 and the link is removed, as in the quit case.
TEST(SimProcess, StopsCleanlyOnTerminate)
{
    QTemporaryDir dir;
    const QString link = dir.filePath("ttyQLX");
    SimProcess sim;
    ASSERT_TRUE(sim.start({"--link", link})) << sim.error().toStdString();
    sim.terminate();
    ASSERT_TRUE(sim.waitForExit(3000));
    EXPECT_TRUE(sim.exitedNormally());
    EXPECT_EQ(sim.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(link));
}

// These runs need no terminal and only the exit code and output: 0 for help and version, 2 for an
// unknown fault name, 1 for a CSV file that cannot be read.
TEST(SimProcess, HelpAndBadOptions)
{
    QProcess help;
    help.start(SimProcess::programPath(), {"--help"});
    ASSERT_TRUE(help.waitForFinished(5000));
    EXPECT_EQ(help.exitCode(), 0);
    EXPECT_TRUE(help.readAllStandardOutput().contains("--fault NAME"));

    QProcess version;
    version.start(SimProcess::programPath(), {"--version"});
    ASSERT_TRUE(version.waitForFinished(5000));
    EXPECT_EQ(version.exitCode(), 0);
    // The whole output must be exactly one line of the program name and a three-part version
    // number.
    EXPECT_TRUE(QString::fromUtf8(version.readAllStandardOutput()).contains(QRegularExpression("^qlx-sim \\d+\\.\\d+\\.\\d+\n$")));

    QProcess bad;
    bad.start(SimProcess::programPath(), {"--fault", "gremlins"});
    ASSERT_TRUE(bad.waitForFinished(5000));
    EXPECT_EQ(bad.exitCode(), 2);
    EXPECT_TRUE(bad.readAllStandardError().contains("unknown fault"));

    QProcess missingCsv;
    missingCsv.start(SimProcess::programPath(), {"--csv", "/nonexistent/curve.csv"});
    ASSERT_TRUE(missingCsv.waitForFinished(5000));
    EXPECT_EQ(missingCsv.exitCode(), 1);
    EXPECT_TRUE(missingCsv.readAllStandardError().contains("curve.csv"));
}

} // namespace
} // namespace qlx::test
