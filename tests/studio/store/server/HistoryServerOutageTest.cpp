// A station's fruits when the server goes away: stopped in the middle of a
// stream of fruits and started again, and the sending station killed while
// fruits wait. Every fruit arrives once, in the order it was kept. Each
// test has a server of its own, which it stops and starts.
#include "studio/store/HistoryDatabase.h"
#include "studio/store/HistoryOutbox.h"
#include "studio/store/HistoryQueries.h"
#include "studio/store/HistoryServerPasswords.h"
#include "studio/store/ServerHistoryStore.h"
#include "tests/studio/store/GeneratedHistory.h"
#include "tests/studio/store/server/HistoryTestServer.h"
#include "tests/support/EventLoopWait.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <random>

using namespace qlx::studio;
using qlx::test::MakeEntry;
using qlx::test::MakeSeries;
using qlx::test::TServerAdmin;
using qlx::test::TTestDatabase;
using qlx::test::waitFor;

namespace {

// The end time MakeSeries builds the test series from, fixed so that each run makes the same
// series.
const QDateTime End(QDate(2026, 10, 1), QTime(12, 0));

// Each test starts a server of its own from a state file in its temporary directory, so halting
// and resuming it touches no other test.
class ServerOutage : public ::testing::Test {
protected:
    // The start script writes the state file that ReadTestServer reads, and the database, its
    // tables and the station's stored password all need that server running. A script that fails
    // fails the test; a state file that reports no server skips it.
    void SetUp() override
    {
        state = dir.filePath(QStringLiteral("server.state"));
        QString output;
        if (!qlx::test::RunServerScript(QStringLiteral("start"), state, output))
            FAIL() << "the test's own server did not start: " << output.toStdString();
        QString reason;
        server = qlx::test::ReadTestServer(state, reason);
        if (!server)
            GTEST_SKIP() << reason.toStdString();
        database = std::make_unique<TTestDatabase>(*server);
        database->MakeTables();
        settings = database->SettingsFor(database->Station);
        RememberHistoryServerPassword(settings, TTestDatabase::PasswordOf(database->Station));
    }

    // The database is dropped first, while its server still runs. The server is then stopped
    // whatever state the test left it in.
    void TearDown() override
    {
        database.reset();
        QString output;
        qlx::test::RunServerScript(QStringLiteral("stop"), state, output);
    }

    // ASSERT_TRUE returns only from this helper, so a failed command is reported but the test goes
    // on.
    void serverCommand(const QString& ACommand)
    {
        QString output;
        ASSERT_TRUE(qlx::test::RunServerScript(ACommand, state, output)) << output.toStdString();
    }

    // The server's fruits of the series by index, and its count of them.
    std::pair<QStringList, int> onServer(const QUuid& ASeries)
    {
        // For two pairs to be equal, both the stored idx values in order and the series' own
        // fruits count must match.
        TServerAdmin admin(*server, database->Name);
        const QString id = StoredId(ASeries);
        return {admin.Column(QStringLiteral("SELECT idx FROM measurement WHERE series_id = '%1' ORDER BY idx").arg(id)),
                admin.Value(QStringLiteral("SELECT fruits FROM series WHERE id = '%1'").arg(id)).toInt()};
    }

    // Both ends are included, and the values are text like the ones Column returns: indexes(1, 3)
    // gives "1", "2", "3".
    static QStringList indexes(int AFrom, int ATo)
    {
        QStringList list;
        for (int index = AFrom; index <= ATo; ++index)
            list += QString::number(index);
        return list;
    }

    QTemporaryDir dir;
    QString state;
    QString local = dir.filePath(QStringLiteral("history.sqlite"));
    std::optional<qlx::test::THistoryTestServer> server;
    std::unique_ptr<TTestDatabase> database;
    THistoryServerSettings settings;
};

TEST_F(ServerOutage, EveryFruitArrivesOnceInOrderWhenTheServerComesBack)
{
    constexpr int Fruits = 30;
    TServerHistoryStore store(local, settings, 100, 4);
    QList<QUuid> sent;
    QObject::connect(&store, &TServerHistoryStore::MeasurementSent, [&](const QUuid& AId) { sent += AId; });
    QSignalSpy kept(&store, &IHistoryStore::MeasurementKept);
    store.Start();
    const THistorySeries series = MakeSeries(1, End);
    QList<QUuid> order;
    // The sleep and processEvents between fruits let the store send and deliver its signals, so
    // the halt falls in the middle of sending.
    const auto keep = [&](int AIndex) {
        const THistoryEntry entry = MakeEntry(series, AIndex, 2000);
        order += entry.Measurement.Id;
        store.KeepMeasurement(entry);
        QThread::msleep(10);
        QCoreApplication::processEvents();
    };
    for (int index = 1; index <= 10; ++index)
        keep(index);
    // Down while the fruits still come and are being sent.
    serverCommand(QStringLiteral("halt"));
    for (int index = 11; index <= 20; ++index)
        keep(index);
    // The store keeps fruits locally while it cannot send. The wait needs all twenty kept and the
    // fault known.
    ASSERT_TRUE(waitFor([&] { return kept.count() == 20 && store.SendState().Fault == THistoryServerFault::Unreachable; }))
        << store.SendState().Problem.toStdString();
    EXPECT_GT(store.WriteState().WaitingForServer, 0);
    EXPECT_TRUE(store.WriteState().ServerProblem.contains(QStringLiteral("cannot be reached")))
        << store.WriteState().ServerProblem.toStdString();
    EXPECT_TRUE(store.FindSeries({}).size() == 1 && !store.ReadingNotice().isEmpty());
    serverCommand(QStringLiteral("resume"));
    for (int index = 21; index <= Fruits; ++index)
        keep(index);
    ASSERT_TRUE(waitFor([&] { return sent.size() >= Fruits && store.SendState() == THistorySendState{}; }, 60000))
        << store.SendState().Problem.toStdString() << " sent " << sent.size();
    // A fruit sent again after reconnecting would make sent longer, and a change of order would
    // make it differ.
    EXPECT_EQ(sent, order);
    EXPECT_EQ(onServer(series.Id), std::make_pair(indexes(1, Fruits), Fruits));
    EXPECT_EQ(store.WriteState().WaitingForServer, 0);
}

// A station process is killed at a random moment, three times with the server up and once with it
// halted. A store in this process must then send everything the local file holds.
TEST_F(ServerOutage, ASenderKilledWhileFruitsWaitSendsThemAfterTheNextStart)
{
    const THistorySeries series = MakeSeries(0, End);
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("random seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pause(0, 300); // milliseconds after the first output
    int reported = 0; // the last fruit a killed station reported kept
    int stored = 0;   // the fruits of its local file
    const auto runAndKill = [&](bool AServerDown) {
        QProcess station;
        // The last argument is one past what the local file holds, so each run continues where the
        // killed one stopped.
        station.start(QStringLiteral(QLX_SEND_LOOP_PATH),
                      {state, database->Name, database->Station, TTestDatabase::PasswordOf(database->Station), local,
                       QString::number(stored + 1)});
        ASSERT_TRUE(station.waitForReadyRead(20000)) << station.errorString().toStdString();
        if (AServerDown) {
            serverCommand(QStringLiteral("halt"));
            // Some fruits kept while it is down.
            QThread::msleep(500);
        }
        QThread::msleep(unsigned(pause(random)));
        station.kill();
        ASSERT_TRUE(station.waitForFinished(10000));
        QList<QByteArray> lines = station.readAllStandardOutput().split('\n');
        // The last piece is either empty or a line cut short by the kill. Dropping it keeps a cut
        // "kept 12" from being read as 1.
        lines.removeLast(); // cut short by the kill, or empty
        for (const QByteArray& line : lines)
            if (line.startsWith("kept "))
                reported = line.mid(5).toInt();
        THistoryDatabase db(local, 1000);
        ASSERT_TRUE(db.Open()) << db.Error().toStdString();
        stored = int(LoadHistorySeries(db.Connection(), series.Id)->Measurements.size());
        // The local file must hold at least every fruit the station reported as kept.
        ASSERT_GE(stored, reported);
        if (AServerDown) {
            EXPECT_GT(OutboxCount(db.Connection()), 0);
        }
    };
    for (int round = 0; round < 3; ++round)
        runAndKill(false);
    runAndKill(true);
    serverCommand(QStringLiteral("resume"));
    TServerHistoryStore store(local, settings, 100);
    QSignalSpy reports(&store, &TServerHistoryStore::SendStateChanged);
    store.Start();
    ASSERT_TRUE(waitFor([&] { return !reports.isEmpty() && store.SendState() == THistorySendState{}; }, 60000))
        << store.SendState().Problem.toStdString();
    // Each fruit of the local file reaches the server exactly once, across every kill.
    EXPECT_EQ(onServer(series.Id), std::make_pair(indexes(1, stored), stored));
}

} // namespace
