#pragma once
// qlx-sim on a pseudo-terminal, with the driver's configuration record for
// it where QLXInit looks ($XDG_CONFIG_HOME/QLXDLL/QLX_DLL.CFG, a test
// folder), and the driver library's messages logged to a file. For tests
// of the workbench against the real driver library.

#include "tests/support/MessageLog.h"
#include "tests/tools/qlx-sim/SimProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <memory>

namespace qlx::studio::test {

class SimulatedInstrument {
public:
    ~SimulatedInstrument();

    // Starts qlx-sim with the options and a transcript on a link path that
    // the driver's record names; false with Error().
    bool Start(const QStringList& AOptions = {});
    // The instrument switched off at once (SIGKILL) and its line name gone,
    // as an unplugged adapter's device node goes: the link path would
    // otherwise lead to a pseudo-terminal number that the next program to
    // open one gets.
    void SwitchOff();
    // After SwitchOff: the instrument switched on again on the same line
    // name, as a USB serial adapter comes back under its name.
    bool Restart(const QStringList& AOptions = {});
    QString LinkPath() const { return FDir.filePath("ttyQLX"); }
    QString Error() const { return FError; }
    qlx::test::SimProcess& Process() { return FSim; }
    QString TranscriptPath() const { return FDir.filePath("transcript.txt"); }
    // Every byte the instrument received so far, in order.
    QByteArray CommandsReceived() const;
    // A folder for the test's own files.
    QString FilePath(const QString& AName) const { return FDir.filePath(AName); }

    // The driver library's messages since the last call. The library takes
    // the log at its first message, so Start comes before any driver call.
    QList<qlx::test::LoggedMessage> TakeDriverMessages();

private:
    bool StartProcess(const QStringList& AOptions);

    qlx::test::SimProcess FSim;
    QTemporaryDir FDir;
    QString FError;
    std::unique_ptr<qlx::test::MessageLog> FMessages;
};

// Raw samples k = 0 ... ASamples - 1 on a straight line: force 20 + 200 k
// (gram with qlx-sim's default firmness ratio), deflection ARawSteps k. With
// the default trigger (50 g) the trigger is sample 1, at 0.22 kg.
bool WriteLinearFruit(const QString& APath, int ASamples, int ARawSteps);

// Lets events run until the condition holds; false after the time.
template <typename Condition>
bool ProcessEventsUntil(Condition ADone, int AMilliseconds = 10000)
{
    const QDeadlineTimer deadline(AMilliseconds);
    while (!ADone()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace qlx::studio::test
