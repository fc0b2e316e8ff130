// A process writes a file again and again and is killed (SIGKILL) at random
// moments: after every kill the file under its own name holds one whole
// content, the old or a newer one, and loads without an error.
#include "tests/integration/writes/WrittenFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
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
    QTemporaryDir dir, scratch;
    const QString path = dir.filePath(file.fileName);
    const QString reference = scratch.filePath(file.fileName);
    file.write(path, 0);
    ASSERT_EQ(file.load(path), 0);

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("random seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pause(0, 20000); // microseconds after the first whole write
    int held = 0;
    int mostLeftovers = 0;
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

        // The last write that ended, or the one the kill cut short.
        const std::optional<int> now = file.load(path);
        ASSERT_TRUE(now) << "after kill " << kill << " the file does not load";
        ASSERT_TRUE(*now == lastWhole || *now == lastWhole + 1)
            << "after kill " << kill << " the file holds " << *now << ", the last whole write was " << lastWhole;
        file.write(reference, *now);
        ASSERT_EQ(bytesOf(path), bytesOf(reference)) << "after kill " << kill << " the content is not whole";
        held = *now;
        mostLeftovers = std::max(mostLeftovers, int(othersIn(dir.path(), file.fileName).size()));
    }
    RecordProperty("contents_written", held);
    RecordProperty("most_leftovers", mostLeftovers);

    file.write(path, held + 1);
    EXPECT_EQ(file.load(path), held + 1);
    if (file.clearsLeftovers) {
        EXPECT_EQ(othersIn(dir.path(), file.fileName), QStringList());
    }
}

INSTANTIATE_TEST_SUITE_P(UsersFiles, KilledWrites, ::testing::Range(std::size_t(0), writtenFiles().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             QString name = QString::fromLatin1(writtenFiles()[info.param].kind);
                             return name.replace('-', '_').toStdString();
                         });
