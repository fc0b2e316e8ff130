/*
 * Runs lumora-sim as a child process for a test. start launches it on the exchange folder and
 * waits for its first stdout line, the endpoint. collect, connected to readyReadStandardOutput,
 * splits the output into lines, and waitForLine and transferLines search those lines. Output is
 * only read while an event loop runs, so start and waitForLine both spin one through
 * QTest::qWaitFor.
 */
#include "tests/tools/lumora-sim/LumoraSimProcess.h"

#include <QTest>

namespace qlx::test {

LumoraSimProcess::LumoraSimProcess()
{
    // Standard error is kept apart so it can be reported when no endpoint came; stdout is the
    // channel read.
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.setReadChannel(QProcess::StandardOutput);
    QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] { collect(); });
}

LumoraSimProcess::~LumoraSimProcess()
{
    // A simulator that is still running is asked to stop, and is killed if it has not ended after
    // three seconds.
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }
}

QString LumoraSimProcess::programPath()
{
    return QStringLiteral(LUMORA_SIM_PATH);
}

bool LumoraSimProcess::start(const QString& folder, const QStringList& arguments)
{
    process_.start(programPath(), QStringList{QStringLiteral("--folder"), folder} + arguments);
    if (!process_.waitForStarted(5000)) {
        error_ = "lumora-sim did not start: " + process_.errorString();
        return false;
    }
    // The wait also ends when the process exits, so the endpoint is checked once more to tell the
    // two cases apart.
    if (!QTest::qWaitFor([this] { return !endpoint_.isEmpty() || process_.state() == QProcess::NotRunning; }, 5000)
        || endpoint_.isEmpty()) {
        error_ = "lumora-sim printed no endpoint; stderr: " + QString::fromLocal8Bit(process_.readAllStandardError());
        return false;
    }
    return true;
}

void LumoraSimProcess::collect()
{
    // Bytes are buffered until a newline, because a read can end in the middle of a line; an
    // unfinished tail waits for the next read.
    pending_ += process_.readAllStandardOutput();
    qsizetype end;
    while ((end = pending_.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(pending_.left(end));
        pending_.remove(0, end + 1);
        // The first complete line is the endpoint; every later line goes to lines_.
        if (endpoint_.isEmpty())
            endpoint_ = line;
        else
            lines_ += line;
    }
}

int LumoraSimProcess::waitForLine(const QString& fragment, int from, int milliseconds)
{
    int found = -1;
    (void)QTest::qWaitFor(
        [&] {
            // Each poll rescans from `from`, so a matching line collected before the call is found
            // as well.
            for (int i = from; i < lines_.size(); ++i)
                if (lines_[i].contains(fragment)) {
                    found = i;
                    return true;
                }
            return false;
        },
        milliseconds);
    return found;
}

QStringList LumoraSimProcess::transferLines(int first) const
{
    QStringList content;
    // Starts after the heading line `first` and drops the two indentation characters from each
    // line; it stops at "end of transfer" or at the last line collected so far.
    for (int i = first + 1; i < lines_.size() && !lines_[i].startsWith(QStringLiteral("end of transfer")); ++i)
        content += lines_[i].mid(2);
    return content;
}

} // namespace qlx::test
