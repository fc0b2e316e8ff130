// Arbitrary bytes as the workbench's settings.ini: loading either fails with
// the settings' error (and the file stays as it was) or gives settings that
// are written back and read again unchanged. Any crash, leak, hang or
// difference is a finding.

#include "studio/app/IniDocument.h"
#include "studio/app/UQLXStudioSettings.h"
#include "studio/model/QLXError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <tuple>

namespace {

using namespace qlx::studio;

void expect(bool condition)
{
    if (!condition)
        std::abort();
}

// In memory where the system offers it: every accepted input is saved.
const QTemporaryDir& workDir()
{
    static const QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                       ? QStringLiteral("/dev/shm/qlx-fuzz-XXXXXX")
                                       : QDir::tempPath() + QStringLiteral("/qlx-fuzz-XXXXXX"));
    return dir;
}

TKnownFolders folders()
{
    return {QStringLiteral("/config"), QStringLiteral("/shared"), QStringLiteral("/user")};
}

auto fields(const TQLXStudioSettings& s)
{
    return std::make_tuple(s.DataDirectoryOption(), s.DataDirectory(), s.LastActiveQLXMeasurementConfigurationName(),
                           s.FruitsToMeasure(), s.ShowLinearRegression(), s.LogExperiments(), s.LoggingDirectory(),
                           s.SplitBatchesOption());
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    expect(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = workDir().filePath(QStringLiteral("settings.ini"));
    {
        QFile file(path);
        expect(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
    }

    TQLXStudioSettings first(folders());
    try {
        first.LoadFromFile(path);
    } catch (const EQLXError&) {
        // Refused as not INI text: the document refuses it the same way, and
        // the load left the file alone.
        bool refused = false;
        try {
            IniDocument::FromBytes(bytes);
        } catch (const EIniNotText&) {
            refused = true;
        }
        expect(refused && first.LoadFailed() && bytesOf(path) == bytes);
        return 0;
    }
    // Text that loads is kept byte for byte by a document that writes nothing.
    expect(IniDocument::FromBytes(bytes).ToBytes() == bytes);

    // Written back and read again, twice: the same settings. (The bytes may
    // change on the second save: with a key twice in its section the first
    // counts, and deleting a key removes only that one.)
    for (int round = 0; round < 2; ++round) {
        first.SaveToFile(path);
        TQLXStudioSettings again(folders());
        again.LoadFromFile(path);
        expect(fields(again) == fields(first));
    }
    return 0;
}
