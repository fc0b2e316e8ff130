// The pending file: every whole entry is read back as it was written, in
// order, whatever a kill or a full disk did to the entries around it.
#include "studio/store/PendingFile.h"
#include "tests/studio/store/GeneratedHistory.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qlx::studio;

namespace {

const QDateTime End(QDate(2026, 10, 1), QTime(12, 0));

// A file that cannot be opened gives empty bytes.
QByteArray ContentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::vector<int> IndexesIn(const std::vector<THistoryEntry>& entries)
{
    std::vector<int> indexes;
    for (const THistoryEntry& entry : entries)
        indexes.push_back(entry.Measurement.Index);
    return indexes;
}

} // namespace

TEST(PendingFile, GivesBackAnEntryAsItWasWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.sqlite.pending"));
    THistoryEntry entry = qlx::test::MakeEntry(qlx::test::MakeSeries(3, End), 4, 2000);
    // Kind, resolution and one missing result differ from MakeEntry's entry, so the round trip
    // covers them too.
    entry.Series.Kind = THistorySeriesKind::Import;
    entry.Series.Resolution = dr001;
    entry.Measurement.Results[3].Value = std::nullopt;
    QString error;
    ASSERT_TRUE(AppendPendingEntry(path, entry, error)) << error.toStdString();
    const std::vector<THistoryEntry> back = ReadPendingEntries(path);
    ASSERT_EQ(back.size(), 1u);
    // Comparing the serialized bytes checks every field at once, and the lines below check the
    // changed ones directly.
    EXPECT_EQ(SerializeEntry(back[0]), SerializeEntry(entry));
    EXPECT_EQ(back[0].Series.Kind, THistorySeriesKind::Import);
    EXPECT_EQ(back[0].Measurement.Results, entry.Measurement.Results);
    EXPECT_TRUE(qlx::test::SameCurveBits(back[0].Measurement.Points, entry.Measurement.Points));
}

TEST(PendingFile, SkipsWhatWasCutOrDamagedAndReadsTheRest)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p"));
    const THistorySeries series = qlx::test::MakeSeries(1, End);
    QString error;
    QList<QByteArray> whole; // each entry's bytes as appended alone
    for (int index = 1; index <= 3; ++index) {
        // Removing the file before each append leaves one entry's bytes alone in it, so cases can
        // splice them.
        QFile::remove(path);
        ASSERT_TRUE(AppendPendingEntry(path, qlx::test::MakeEntry(series, index, 100), error));
        whole += ContentOf(path);
    }
    QByteArray flipped = whole[1];
    // Flipping bit 0x40 of the tenth byte from the end damages the second entry while keeping its
    // length, so its content no longer matches.
    flipped[flipped.size() - 10] = char(flipped[flipped.size() - 10] ^ 0x40);
    const struct {
        const char* name;
        QByteArray content;
        std::vector<int> indexes;
    } cases[] = {
        {"all whole", whole[0] + whole[1] + whole[2], {1, 2, 3}},
        {"the last one cut by a kill", whole[0] + whole[1] + whole[2].left(30), {1, 2}},
        {"a cut one before later ones", whole[0] + whole[1].left(whole[1].size() / 2) + whole[2], {1, 3}},
        {"only its marker", whole[0] + whole[1].left(8) + whole[2], {1, 3}},
        {"a changed byte", whole[0] + flipped + whole[2], {1, 3}},
        {"garbage before", QByteArray(100, '\x7F') + whole[0], {1}},
        {"a length beyond the file", whole[0] + QByteArray("QLXHPEND\xFF\xFF\xFF\xFF", 12), {1}},
        {"empty", {}, {}},
    };
    // Each case rewrites the same file from scratch with Truncate, so no bytes of an earlier case
    // remain.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        file.close();
        EXPECT_EQ(IndexesIn(ReadPendingEntries(path)), c.indexes);
    }
    // A file that does not exist reads as no entries.
    EXPECT_TRUE(ReadPendingEntries(dir.filePath(QStringLiteral("missing"))).empty());
}
