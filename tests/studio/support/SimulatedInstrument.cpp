/*
 * Wraps a qlx-sim process for tests against the driver library. Start fixes one message log for
 * the whole program, launches the simulator on a link path in the temporary folder, and then names
 * that path both in QLX_SERIAL_PORTS and in a driver record under the generic configuration
 * folder. Restart goes through the same StartProcess, so the simulator comes back with the same
 * link and transcript paths. The destructor clears QLX_SERIAL_PORTS again.
 */
#include "tests/studio/support/SimulatedInstrument.h"

#include "tests/tools/qlx-sim/SimTranscript.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace qlx::studio::test {

SimulatedInstrument::~SimulatedInstrument()
{
    // The variable is process-wide, so without this a later test would still see this instance's
    // link path.
    qunsetenv("QLX_SERIAL_PORTS");
}

bool SimulatedInstrument::Start(const QStringList& AOptions)
{
    if (!FDir.isValid()) {
        FError = "no temporary folder";
        return false;
    }
    // One log for the whole program: the library keeps the first it sees.
    static const QString messageLog = [] {
        // Static so the log folder lives until the program ends, as long as the library may write
        // to it.
        static QTemporaryDir logDir;
        const QString path = logDir.filePath("driver-messages.jsonl");
        qputenv("QLX_MESSAGE_LOG", QFile::encodeName(path));
        return path;
    }();
    FMessages = std::make_unique<qlx::test::MessageLog>(messageLog);
    // Discards messages left in the shared log by earlier tests, so TakeDriverMessages returns
    // only this instance's messages.
    FMessages->take();

    if (!StartProcess(AOptions))
        return false;
    // Set only once the simulator has started, so a failed start leaves the variable unchanged.
    qputenv("QLX_SERIAL_PORTS", LinkPath().toLocal8Bit());
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/QLXDLL";
    if (!QDir().mkpath(folder) || !qlx::test::writeDriverRecord(folder + "/QLX_DLL.CFG", LinkPath())) {
        FError = "cannot write the driver's record in " + folder;
        return false;
    }
    return true;
}

void SimulatedInstrument::SwitchOff()
{
    FSim.kill();
    // Waits at most 5000 ms for the killed process.
    FSim.waitForExit(5000);
    QFile::remove(LinkPath());
}

bool SimulatedInstrument::Restart(const QStringList& AOptions)
{
    return StartProcess(AOptions);
}

bool SimulatedInstrument::StartProcess(const QStringList& AOptions)
{
    if (!FSim.start(AOptions + QStringList{"--link", LinkPath(), "--transcript", TranscriptPath()})) {
        FError = FSim.error();
        return false;
    }
    return true;
}

QByteArray SimulatedInstrument::CommandsReceived() const
{
    return qlx::test::bytesFromPc(TranscriptPath());
}

QList<qlx::test::LoggedMessage> SimulatedInstrument::TakeDriverMessages()
{
    // Empty before Start has made the log.
    return FMessages ? FMessages->take() : QList<qlx::test::LoggedMessage>{};
}

bool WriteLinearFruit(const QString& APath, int ASamples, int ARawSteps)
{
    QFile file(APath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (int k = 0; k < ASamples; ++k)
        file.write(QByteArray::number(20 + 200 * k) + ',' + QByteArray::number(ARawSteps * k) + '\n');
    return true;
}

} // namespace qlx::studio::test
