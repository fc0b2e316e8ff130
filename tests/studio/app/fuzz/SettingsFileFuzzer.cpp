// Arbitrary bytes as the settings file: reading either refuses them as not
// text or keeps them byte for byte; the settings loaded from them save to a
// file that loads to the same fields, and a second save changes nothing.
// Any crash, leak, hang or difference is a finding.

#include "studio/app/IniDocument.h"
#include "studio/app/UQLXStudioSettings.h"
#include "tests/support/FuzzTarget.h"

#include <QFile>
#include <cstdint>

namespace {

using namespace qlx::studio;
using qlx::test::expect;

const TKnownFolders Folders{QStringLiteral("/machine"), QStringLiteral("/shared"), QStringLiteral("/user")};

bool sameFields(const TQLXStudioSettings& a, const TQLXStudioSettings& b)
{
    return a.DataDirectoryOption() == b.DataDirectoryOption() && a.DataDirectory() == b.DataDirectory()
           && a.LastActiveQLXMeasurementConfigurationName() == b.LastActiveQLXMeasurementConfigurationName()
           && a.FruitsToMeasure() == b.FruitsToMeasure() && a.ShowLinearRegression() == b.ShowLinearRegression()
           && a.LogExperiments() == b.LogExperiments() && a.LoggingDirectory() == b.LoggingDirectory()
           && a.SplitBatchesOption() == b.SplitBatchesOption();
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    expect(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        expect(IniDocument::FromBytes(bytes).ToBytes() == bytes);
    } catch (const EIniNotText&) {
        return 0;
    }

    const QString path = qlx::test::fuzzWorkDir().filePath(QStringLiteral("settings.ini"));
    {
        QFile file(path);
        expect(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        expect(file.write(bytes) == bytes.size());
    }
    TQLXStudioSettings loaded(Folders);
    loaded.LoadFromFile(path);
    loaded.SaveToFile(path);
    const QByteArray saved = readAll(path);

    TQLXStudioSettings reloaded(Folders);
    reloaded.LoadFromFile(path);
    expect(sameFields(loaded, reloaded));
    reloaded.SaveToFile(path);
    expect(readAll(path) == saved);
    return 0;
}
