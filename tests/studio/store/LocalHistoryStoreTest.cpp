// The history as the workbench keeps fruits in it: written on the worker,
// and when the file cannot take them (locked, damaged, of a newer form, a
// folder that cannot be written, a full disk) kept in memory and in the
// pending file, reported once per series, and written as soon as the file
// can take them again, at the latest at the next start.
#include "studio/store/LocalHistoryStore.h"
#include "studio/model/QLXError.h"
#include "studio/store/HistoryDatabase.h"
#include "studio/store/PendingFile.h"
#include "tests/studio/store/GeneratedHistory.h"
#include "tests/studio/store/HistoryWriteLock.h"
#include "tests/studio/store/UnwritableFolder.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/FileSizeLimit.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QDir>
#include <gtest/gtest.h>

using namespace qlx::studio;
using qlx::test::HistoryWriteLock;
using qlx::test::MakeEntry;
using qlx::test::MakeSeries;
using qlx::test::waitFor;

namespace {

const QDateTime End(QDate(2026, 10, 1), QTime(12, 0));
// The retry period handed to each store; tests wait several of these periods so that retries have
// surely run before they count messages.
constexpr int RetryMs = 50;

// Each test gets its own temporary folder; tests may point path elsewhere before they build a
// store.
struct Store : ::testing::Test {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("history.sqlite"));

    // The fruits of the series as the history holds them.
    int storedFruits(const QUuid& series)
    {
        // A separate connection reads the file as another reader would. It gives -1 if the file
        // cannot be opened and 0 if the series is absent, so a waitFor for a positive count stays
        // false in both cases.
        THistoryDatabase db(path, 1000);
        if (!db.Open())
            return -1;
        const std::optional<THistoryStoredSeries> stored = LoadHistorySeries(db.Connection(), series);
        return stored ? int(stored->Measurements.size()) : 0;
    }
};

} // namespace

TEST_F(Store, WritesEachFruitOnItsWorker)
{
    TLocalHistoryStore store(path, RetryMs);
    store.Start();
    QSignalSpy kept(&store, &IHistoryStore::MeasurementKept);
    const THistorySeries series = MakeSeries(1, End);
    for (int index = 1; index <= 3; ++index)
        store.KeepMeasurement(MakeEntry(series, index, 2000));
    ASSERT_TRUE(waitFor([&] { return kept.count() == 3; }));
    // Built with 1 point instead of 2000, the entry still gives the same Id, so the Id here
    // depends only on the series and the index.
    EXPECT_EQ(kept.at(2).at(0).value<QUuid>(), MakeEntry(series, 3, 1).Measurement.Id);
    EXPECT_EQ(store.FindSeries({}).size(), 1u);
    EXPECT_EQ(store.LoadSeries(series.Id)->Measurements.size(), 3u);
    // A default write state means nothing is waiting and there is no problem, as the later tests
    // show when the backlog is gone.
    EXPECT_EQ(store.WriteState(), THistoryWriteState());
    EXPECT_TRUE(store.ReadOnlyReason().isEmpty());
    // After clean writes no pending file is left behind.
    EXPECT_FALSE(QFile::exists(PendingFileName(path)));
}

TEST_F(Store, KeepsFruitsOfALockedFileUntilTheLockIsGone)
{
    {
        // The first store only makes the file and is destroyed before the lock opens it.
        TLocalHistoryStore first(path, RetryMs); // makes the file
        first.Start();
    }
    // The exclusive transaction keeps the store's writes failing until Release.
    HistoryWriteLock lock(path);
    TLocalHistoryStore store(path, RetryMs);
    store.Start();
    QSignalSpy failed(&store, &IHistoryStore::SeriesWriteFailed);
    const THistorySeries series = MakeSeries(2, End);
    const THistorySeries other = MakeSeries(3, End);
    // Only the three KeepMeasurement calls are timed, so a caller that blocks on the locked file
    // shows up as elapsed time.
    QElapsedTimer handOver;
    handOver.start();
    store.KeepMeasurement(MakeEntry(series, 1, 2000));
    store.KeepMeasurement(MakeEntry(series, 2, 2000));
    store.KeepMeasurement(MakeEntry(other, 1, 2000));
    // The writer waits up to a second for the lock on each try; the caller
    // must not (a busy machine may still take a moment to hand over).
    EXPECT_LT(handOver.elapsed(), 500) << "the caller waited for the locked file";

    // The two fruits of series and the one of other wait together, giving 3.
    ASSERT_TRUE(waitFor([&] { return store.WriteState().Waiting == 3; }));
    EXPECT_TRUE(store.WriteState().Problem.contains(QStringLiteral("locked"))) << store.WriteState().Problem.toStdString();
    ASSERT_TRUE(waitFor([&] { return ReadPendingEntries(PendingFileName(path)).size() == 3; }));
    // Retries go on for a while: still one message per series.
    QTest::qWait(3 * RetryMs);
    // Three waiting entries in two series give exactly two messages, in the order in which the
    // series first failed.
    ASSERT_EQ(failed.count(), 2);
    EXPECT_EQ(failed.at(0).at(0).value<QUuid>(), series.Id);
    EXPECT_EQ(failed.at(1).at(0).value<QUuid>(), other.Id);

    // Once the transaction is committed, the store's next retry writes the backlog.
    lock.Release();
    ASSERT_TRUE(waitFor([&] { return store.WriteState().Waiting == 0; }));
    EXPECT_TRUE(store.WriteState().Problem.isEmpty());
    EXPECT_EQ(storedFruits(series.Id), 2);
    EXPECT_EQ(storedFruits(other.Id), 1);
    EXPECT_FALSE(QFile::exists(PendingFileName(path)));
    // Recovery sends no further failure messages.
    EXPECT_EQ(failed.count(), 2);
}

TEST_F(Store, KeepsFruitsInMemoryWhileTheFolderCannotBeWritten)
{
    // A subfolder is used so that only it loses write access, not the temporary folder that holds
    // it.
    const QString folder = dir.filePath(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(folder));
    path = folder + QStringLiteral("/history.sqlite");
    const THistorySeries series = MakeSeries(4, End);
    // The store is built inside the guard's scope but must outlive it, hence the optional.
    std::optional<TLocalHistoryStore> store;
    {
        qlx::test::UnwritableFolder unwritable(folder);
        store.emplace(path, RetryMs);
        store->Start(); // its worker keeps the reduced rights
        store->KeepMeasurement(MakeEntry(series, 1, 500));
        store->KeepMeasurement(MakeEntry(series, 2, 500));
        ASSERT_TRUE(waitFor([&] { return store->WriteState().Waiting == 2; }));
        EXPECT_TRUE(store->WriteState().Problem.contains(QStringLiteral("kept in memory only")))
            << store->WriteState().Problem.toStdString();
        // Neither the history nor the pending file can be created, so the two fruits exist only in
        // memory.
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_FALSE(QFile::exists(PendingFileName(path)));
    }
    // When the guard ends, the folder's mode allows writing again, and the worker, whose rights
    // stay reduced, can then write.
    ASSERT_TRUE(waitFor([&] { return store->WriteState().Waiting == 0; }));
    EXPECT_EQ(storedFruits(series.Id), 2);
}

TEST_F(Store, KeepsFruitsWhileTheDiskIsFull)
{
    const THistorySeries series = MakeSeries(5, End);
    TLocalHistoryStore store(path, RetryMs);
    store.Start();
    QSignalSpy failed(&store, &IHistoryStore::SeriesWriteFailed);
    store.KeepMeasurement(MakeEntry(series, 1, 2000));
    // The first fruit is written before the limit so that the file and the series row already
    // exist.
    ASSERT_TRUE(waitFor([&] { return storedFruits(series.Id) == 1; }));
    {
        const qlx::test::FileSizeLimit full(96 * 1024);
        // The test expects fruits 2 to 16, each with 2000 points, to outgrow the 96 KiB limit.
        for (int index = 2; index <= 16; ++index)
            store.KeepMeasurement(MakeEntry(series, index, 2000));
        // Many failing entries of one series still give exactly one message.
        ASSERT_TRUE(waitFor([&] { return store.WriteState().Waiting > 0 && failed.count() == 1; }));
        // The backlog must survive five retry periods while the limit holds.
        QTest::qWait(5 * RetryMs);
        EXPECT_GT(store.WriteState().Waiting, 0);
        EXPECT_FALSE(store.WriteState().Problem.isEmpty());
    }
    ASSERT_TRUE(waitFor([&] { return store.WriteState().Waiting == 0; }));
    // All 16 fruits arrive once the limit is gone.
    EXPECT_EQ(storedFruits(series.Id), 16);
    EXPECT_EQ(failed.count(), 1);
    EXPECT_FALSE(QFile::exists(PendingFileName(path)));
}

TEST_F(Store, WritesAtTheNextStartWhatADamagedFileCouldNotTake)
{
    {
        // 8192 bytes of 'x' do not begin like an SQLite file, so opening it fails with "not a
        // database".
        QFile damaged(path);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray(8192, 'x'));
    }
    const THistorySeries series = MakeSeries(6, End);
    {
        TLocalHistoryStore store(path, RetryMs);
        store.Start();
        store.KeepMeasurement(MakeEntry(series, 1, 300));
        store.KeepMeasurement(MakeEntry(series, 2, 300));
        ASSERT_TRUE(waitFor([&] { return store.WriteState().Waiting == 2; }));
        EXPECT_EQ(ReadPendingEntries(PendingFileName(path)).size(), 2u);
        EXPECT_TRUE(store.WriteState().Problem.contains(QStringLiteral("not a database")))
            << store.WriteState().Problem.toStdString();
        // Reading a damaged file throws rather than returning an empty list.
        EXPECT_THROW(store.FindSeries({}), EQLXError);
    }
    // The user moves the damaged file away; the next start writes what waited.
    ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".damaged")));
    // The new store starts on a fresh file and writes what the pending file holds.
    TLocalHistoryStore store(path, RetryMs);
    store.Start();
    ASSERT_TRUE(waitFor([&] { return storedFruits(series.Id) == 2; }));
    ASSERT_TRUE(waitFor([&] { return !QFile::exists(PendingFileName(path)); }));
    EXPECT_EQ(store.WriteState().Waiting, 0);
}

TEST_F(Store, KeepsFruitsAsideForAFileOfANewerForm)
{
    // The extra migration has a version one past the last known one, so the file ends up at a form
    // this build does not know.
    THistoryMigrations newer = HistoryMigrations();
    newer.push_back({newer.back().Version + 1, {QStringLiteral("CREATE TABLE extra (x INTEGER)")}});
    {
        THistoryDatabase db(path, 200, newer);
        ASSERT_TRUE(db.Open());
    }
    TLocalHistoryStore store(path, RetryMs);
    store.Start();
    // The read-only reason is known right after Start, before anything is kept.
    EXPECT_TRUE(store.ReadOnlyReason().contains(QStringLiteral("newer version of QLXStudio")));
    store.KeepMeasurement(MakeEntry(MakeSeries(7, End), 1, 100));
    ASSERT_TRUE(waitFor([&] { return store.WriteState().Waiting == 1; }));
    // Fruits kept for a newer file report the read-only reason as their problem.
    EXPECT_EQ(store.WriteState().Problem, store.ReadOnlyReason());
    EXPECT_EQ(ReadPendingEntries(PendingFileName(path)).size(), 1u);
    // A newer file can still be read, so finding series gives an empty list, while deleting
    // throws.
    EXPECT_TRUE(store.FindSeries({}).empty());
    EXPECT_THROW(store.DeleteSeries(MakeSeries(7, End).Id), EQLXError);
}
