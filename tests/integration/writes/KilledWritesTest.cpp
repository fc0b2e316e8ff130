// A process writes a file again and again and is killed (SIGKILL) at random
// moments: after every kill the file under its own name holds one whole
// content, the old or a newer one, and loads without an error.
#include "tests/integration/writes/WrittenFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <random>

using namespace qlx::test;

namespace {

constexpr int Kills = 50;

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Files beside the file itself: what cut writes left behind.
QStringList othersIn(const QString& folder, const QString& fileName)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.removeAll(fileName);
    return names;
}

class KilledWrites : public ::testing::TestWithParam<std::size_t> {};

} // namespace

TEST_P(KilledWrites, LeaveAWholeFileThatLoads)
{
    const WrittenFile& file = writtenFiles()[GetParam()];
    const bool beside = file.writes == WrittenFile::Writes::Beside;
    QTemporaryDir dir, scratch;
    const QString path = dir.filePath(file.fileName);
    const QString reference = scratch.filePath(file.fileName);
    // A whole file: it loads, and holds the very bytes its writer makes for its number.
    const auto expectWhole = [&](const QString& written) -> std::optional<int> {
        const std::optional<int> number = file.load(written);
        if (!number)
            return std::nullopt;
        QFile::remove(reference);
        file.write(reference, *number);
        return bytesOf(written) == bytesOf(reference) ? number : std::nullopt;
    };
    // Files beside it that no reader takes: what cut writes left behind.
    const auto leftovers = [&] {
        QStringList names = othersIn(dir.path(), file.fileName);
        if (beside)
            names = names.filter(QRegularExpression(QStringLiteral("^(?!.*\\.log$)|^\\.")));
        return names;
    };
    file.write(path, 0);
    ASSERT_EQ(expectWhole(path), 0);

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("random seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pause(0, 20000); // microseconds after the first whole write
    int held = 0;
    int mostLeftovers = 0;
    QSet<QString> seen{file.fileName}; // logs found whole after an earlier kill
    for (int kill = 0; kill < Kills; ++kill) {
        QProcess writer;
        writer.start(QStringLiteral(QLX_WRITE_LOOP_PATH), {file.kind, path, QString::number(held + 1)});
        ASSERT_TRUE(writer.waitForReadyRead(10000)) << writer.errorString().toStdString();
        QThread::usleep(unsigned(pause(random)));
        writer.kill();
        ASSERT_TRUE(writer.waitForFinished(10000));
        const QList<QByteArray> said = writer.readAllStandardOutput().trimmed().split('\n');
        const int lastWhole = said.last().mid(6).toInt();
        ASSERT_TRUE(said.last().startsWith("wrote ") && lastWhole > held) << said.last().constData();

        // The file holds the last write that ended, or the one the kill cut
        // short; logs are each written beside the others, and every new one
        // is whole.
        int now = held;
        if (beside) {
            const QStringList logs = QDir(dir.path()).entryList({QStringLiteral("*.log")}, QDir::Files);
            for (const QString& name : logs) {
                if (seen.contains(name))
                    continue;
                const std::optional<int> number = expectWhole(dir.filePath(name));
                ASSERT_TRUE(number) << "after kill " << kill << " the log " << name.toStdString() << " is not whole";
                now = std::max(now, *number);
                seen.insert(name);
            }
        } else {
            const std::optional<int> number = expectWhole(path);
            ASSERT_TRUE(number) << "after kill " << kill << " the file does not load or is not whole";
            now = *number;
        }
        ASSERT_TRUE(now == lastWhole || now == lastWhole + 1)
            << "after kill " << kill << " the newest content is " << now << ", the last whole write was " << lastWhole;
        held = now;
        mostLeftovers = std::max(mostLeftovers, int(leftovers().size()));
    }
    RecordProperty("contents_written", held);
    RecordProperty("most_leftovers", mostLeftovers);

    if (file.clearsLeftovers) {
        file.write(path, held + 1);
        EXPECT_EQ(leftovers(), QStringList()) << "the next write leaves what cut writes left";
    }
}

INSTANTIATE_TEST_SUITE_P(UsersFiles, KilledWrites, ::testing::Range(std::size_t(0), writtenFiles().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             QString name = QString::fromLatin1(writtenFiles()[info.param].kind);
                             return name.replace('-', '_').toStdString();
                         });
