// The history on a real PostgreSQL server: logging in and every way it can
// fail, the forms of the tables (made, brought up to date, older and newer
// ones), fruits kept exactly and once, the rights of the two roles, and
// stations that keep and forward through their local file.
#include "studio/store/HistoryQueries.h"
#include "studio/store/HistoryServerDatabase.h"
#include "studio/store/HistoryServerPasswords.h"
#include "studio/store/ServerHistoryStore.h"
#include "tests/studio/store/GeneratedHistory.h"
#include "tests/studio/store/server/HistoryTestServer.h"
#include "tests/support/EventLoopWait.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qlx::studio;
using qlx::test::MakeEntry;
using qlx::test::MakeSeries;
using qlx::test::TServerAdmin;
using qlx::test::TTestDatabase;
using qlx::test::waitFor;

namespace {

// The end time MakeSeries builds each test series from.
const QDateTime End(QDate(2026, 10, 1), QTime(12, 0));
// Passed as the third argument of each TServerHistoryStore made here.
constexpr int RetryMs = 100;

// All tests share one server, but each gets its own database and roles from TTestDatabase, so no
// test sees another's rows. Tables are made only where a test calls MakeTables, because one test
// needs them missing.
class HistoryServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString reason;
        server = qlx::test::SharedTestServer(reason);
        if (!server)
            GTEST_SKIP() << reason.toStdString();
        database = std::make_unique<TTestDatabase>(*server);
    }

    // A login with its password given in this run.
    THistoryServerSettings login(const QString& AUser, THistoryTlsMode AMode = THistoryTlsMode::Disable)
    {
        const THistoryServerSettings settings = database->SettingsFor(AUser, AMode);
        RememberHistoryServerPassword(settings, TTestDatabase::PasswordOf(AUser));
        return settings;
    }

    // A series of this test's own (ids and station), fruits of 200 points.
    THistorySeries series(int ANumber, const QString& AStation = QStringLiteral("Lab 1"))
    {
        THistorySeries made = MakeSeries(ANumber, End);
        made.Id = QUuid::createUuidV5(QUuid::createUuid(), QString::number(ANumber));
        made.Station = AStation;
        return made;
    }

    std::optional<qlx::test::THistoryTestServer> server;
    std::unique_ptr<TTestDatabase> database;
    QTemporaryDir dir;
};

TEST_F(HistoryServer, KeepsFruitsExactlyAndOnce)
{
    // This test never calls MakeTables, so the owner's Open makes the tables, in the last form of
    // HistoryServerMigrations.
    THistoryServerDatabase db(login(database->Owner), 5);
    ASSERT_TRUE(db.Open()) << db.Error().toStdString();
    ASSERT_TRUE(db.IsWritable()) << db.Error().toStdString();
    EXPECT_EQ(db.SchemaVersion(), HistoryServerMigrations().back().Version);
    const THistorySeries kept = series(1);
    std::vector<THistoryEntry> entries;
    for (int index = 1; index <= 3; ++index)
        entries.push_back(MakeEntry(kept, index, 2000));
    // A result with no number, and one with every bit of a double used.
    entries[0].Measurement.Results[1].Value = std::nullopt;
    // 0.1 + 0.2 is not the double nearest 0.3, so a value rounded on its way through the server
    // would fail the equality of Results.
    entries[0].Measurement.Results[2].Value = 0.1 + 0.2;
    // The two writes overlap in entries[1], as a batch sent again after a kill would. The server
    // must still hold exactly three measurements.
    ASSERT_TRUE(db.Write({entries[0], entries[1]})) << db.Error().toStdString();
    // Sent again after a kill, with the next one: kept once.
    ASSERT_TRUE(db.Write({entries[1], entries[2]})) << db.Error().toStdString();

    const std::optional<THistoryStoredSeries> stored = LoadHistorySeries(db.Connection(), kept.Id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Series.ConfigurationXml, kept.ConfigurationXml);
    EXPECT_EQ(stored->Series.Station, kept.Station);
    EXPECT_EQ(stored->Series.Started, kept.Started);
    ASSERT_EQ(stored->Measurements.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(stored->Measurements[i].Id, entries[i].Measurement.Id);
        EXPECT_TRUE(qlx::test::SameCurveBits(stored->Measurements[i].Points, entries[i].Measurement.Points));
        EXPECT_EQ(stored->Measurements[i].Results, entries[i].Measurement.Results);
    }
    // An empty filter finds every series in this test's database, which here is one.
    const std::vector<THistorySeriesSummary> found = FindHistorySeries(db.Connection(), {});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Fruits, 3);
    // The series ends at the time of its last fruit.
    EXPECT_EQ(found[0].Series.Ended, entries[2].Measurement.Time);
    ASSERT_EQ(found[0].Values.size(), 4u);
    EXPECT_EQ(found[0].Values[1].Count, 2); // the fruit without a number is not counted
    const double first = *entries[0].Measurement.Results[0].Value, second = *entries[1].Measurement.Results[0].Value,
                 third = *entries[2].Measurement.Results[0].Value;
    // The mean covers all three fruits, because result 0 has a value in each of them.
    EXPECT_DOUBLE_EQ(*found[0].Values[0].Mean, (first + second + third) / 3.0);
}

// Each case sets up a login so that exactly one thing goes wrong. It then checks the fault,
// whether Open succeeds, and a part of the error text.
TEST_F(HistoryServer, SaysExactlyWhyALoginFails)
{
    // libpq's password file in the test's home: a login found there needs no password.
    const QString passFile = QDir::home().filePath(QStringLiteral(".pgpass"));
    {
        QFile file(passFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append));
        // Each line is host:port:database:user:password, with * standing for any database. Only
        // the reviewer is listed, so only that login can do without a password.
        file.write(QStringLiteral("%1:%2:*:%3:%4\n")
                       .arg(server->Host)
                       .arg(server->Port)
                       .arg(database->Reviewer, TTestDatabase::PasswordOf(database->Reviewer))
                       .toUtf8());
        // libpq ignores a password file that others may read, so the file is restricted to its
        // owner.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // The cases that open need the tables; without them they would end with MissingTables instead
    // of None or ReadOnly.
    database->MakeTables();
    const QString unknownDatabase = database->Name + QStringLiteral("_none");
    const QString notACertificate = dir.filePath(QStringLiteral("ca.crt"));
    {
        QFile file(notACertificate);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Certificate markers around a body that is no certificate, for the case that expects a
        // Tls fault from such a file.
        file.write("-----BEGIN CERTIFICATE-----\nbm8gY2VydGlmaWNhdGU=\n-----END CERTIFICATE-----\n");
    }
    const struct {
        const char* name;
        QString user;
        QString password; // empty: none given in this run
        THistoryTlsMode mode;
        // change is an optional edit applied to the settings before any password is stored. fault
        // and text are the expected fault and a part of the expected error message.
        std::function<void(THistoryServerSettings&)> change;
        THistoryServerFault fault;
        QString text;
    } cases[] = {
        {"password from the password file", database->Reviewer, {}, THistoryTlsMode::Disable, {},
         THistoryServerFault::ReadOnly, {}},
        {"wrong password", database->Station, QStringLiteral("wrong"), THistoryTlsMode::Disable, {},
         THistoryServerFault::Authentication, QStringLiteral("refused the login of \"%1\"").arg(database->Station)},
        {"no password anywhere", database->Owner, {}, THistoryTlsMode::Disable, {},
         THistoryServerFault::PasswordNeeded,
         QStringLiteral("asks for the password of \"%1\", and the password file holds none").arg(database->Owner)},
        {"unknown user", QStringLiteral("nobody_here"), QStringLiteral("x"), THistoryTlsMode::Disable, {},
         THistoryServerFault::Authentication, QStringLiteral("refused the login")},
        {"missing database", database->Station, TTestDatabase::PasswordOf(database->Station), THistoryTlsMode::Disable,
         [&](THistoryServerSettings& s) { s.Database = unknownDatabase; }, THistoryServerFault::MissingDatabase,
         QStringLiteral("has no database \"%1\"").arg(unknownDatabase)},
        {"nothing listens", database->Station, TTestDatabase::PasswordOf(database->Station), THistoryTlsMode::Disable,
         [&](THistoryServerSettings& s) { s.Port = 1; }, THistoryServerFault::Unreachable,
         QStringLiteral("The history server 127.0.0.1:1 cannot be reached: ")},
        {"unknown host", database->Station, TTestDatabase::PasswordOf(database->Station), THistoryTlsMode::Disable,
         [&](THistoryServerSettings& s) { s.Host = QStringLiteral("no-such-host.invalid"); },
         THistoryServerFault::Unreachable, QStringLiteral("cannot be reached")},
        {"TLS required, self-signed certificate", database->Station, TTestDatabase::PasswordOf(database->Station),
         THistoryTlsMode::Require, {}, THistoryServerFault::None, {}},
        {"TLS verified against its CA", database->Station, TTestDatabase::PasswordOf(database->Station),
         THistoryTlsMode::VerifyFull, {}, THistoryServerFault::None, {}},
        {"TLS verified without a CA file", database->Station, TTestDatabase::PasswordOf(database->Station),
         THistoryTlsMode::VerifyFull, [](THistoryServerSettings& s) { s.CaFile.clear(); }, THistoryServerFault::Tls,
         QStringLiteral("verify-full needs the CA file")},
        {"TLS verified against a missing CA file", database->Station, TTestDatabase::PasswordOf(database->Station),
         THistoryTlsMode::VerifyFull,
         [&](THistoryServerSettings& s) { s.CaFile = dir.filePath(QStringLiteral("no ca.crt")); },
         THistoryServerFault::Tls, QStringLiteral("The encrypted connection to the history server")},
        {"TLS verified against a file that is no certificate", database->Station,
         TTestDatabase::PasswordOf(database->Station), THistoryTlsMode::VerifyFull,
         [&](THistoryServerSettings& s) { s.CaFile = notACertificate; }, THistoryServerFault::Tls,
         QStringLiteral("The encrypted connection to the history server")},
    };
    // Each case first forgets any password for its settings, so one stored by an earlier case or
    // by login() cannot make the login succeed. Open should succeed only with no fault or a
    // read-only one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        THistoryServerSettings settings = database->SettingsFor(c.user, c.mode);
        if (c.change)
            c.change(settings);
        ForgetHistoryServerPassword(settings);
        if (!c.password.isEmpty())
            RememberHistoryServerPassword(settings, c.password);
        THistoryServerDatabase db(settings, 3);
        const bool opened = db.Open();
        EXPECT_EQ(db.Fault(), c.fault) << db.Error().toStdString();
        EXPECT_EQ(opened, c.fault == THistoryServerFault::None || c.fault == THistoryServerFault::ReadOnly);
        EXPECT_TRUE(db.Error().contains(c.text)) << db.Error().toStdString();
    }
}

// A station finds no tables, then the tables one form behind a later version; the owner then
// applies that later form, and finally this version meets the newer form. Each step depends on the
// tables the step before it left.
TEST_F(HistoryServer, MakesAndUpdatesItsTablesOnlyWhenTheLoginMay)
{
    // A station may not make the tables.
    {
        THistoryServerDatabase db(login(database->Station), 5);
        EXPECT_FALSE(db.Open());
        EXPECT_EQ(db.Fault(), THistoryServerFault::MissingTables) << db.Error().toStdString();
        EXPECT_TRUE(db.Error().contains(QStringLiteral("holds no history yet"))) << db.Error().toStdString();
    }
    // The tables of this version, and a later form that adds a column.
    THistoryMigrations later = HistoryServerMigrations();
    const int current = later.back().Version;
    // One more form: a new column with a default, and schema_info set to its version, which is
    // read back below.
    later.push_back({current + 1,
                     {QStringLiteral("ALTER TABLE series ADD COLUMN cultivar TEXT NOT NULL DEFAULT 'unknown'"),
                      QStringLiteral("UPDATE schema_info SET version = %1").arg(current + 1)}});
    // The tables are made only now, so the first station found none.
    database->MakeTables();
    const THistorySeries kept = series(2);
    {
        THistoryServerDatabase db(login(database->Station), 5);
        ASSERT_TRUE(db.Open()) << db.Error().toStdString();
        ASSERT_TRUE(db.Write({MakeEntry(kept, 1, 100)})) << db.Error().toStdString();
    }
    // A station of the later version finds the older form: it reads, sends nothing.
    {
        // With the later list of forms, the current tables are one form behind. The station still
        // opens and reads, but it writes nothing.
        THistoryServerDatabase db(login(database->Station), 5, later);
        EXPECT_TRUE(db.Open());
        EXPECT_FALSE(db.IsWritable());
        EXPECT_EQ(db.Fault(), THistoryServerFault::OlderForm);
        EXPECT_TRUE(db.Error().contains(QStringLiteral("(form %1; this version writes form %2)").arg(current).arg(current + 1)))
            << db.Error().toStdString();
        EXPECT_FALSE(db.Write({MakeEntry(kept, 2, 100)}));
        EXPECT_EQ(FindHistorySeries(db.Connection(), {}).size(), 1u);
    }
    // The owner's workbench brings it up to date, keeping what is there.
    {
        // The owner may alter the tables, so opening with the later list applies the new form, and
        // the owner can then write.
        THistoryServerDatabase db(login(database->Owner), 5, later);
        ASSERT_TRUE(db.Open()) << db.Error().toStdString();
        EXPECT_TRUE(db.IsWritable());
        EXPECT_EQ(db.SchemaVersion(), current + 1);
    }
    TServerAdmin admin(*server, database->Name);
    // The existing row got the column's default, so the upgrade kept what was already there.
    EXPECT_EQ(admin.Value(QStringLiteral("SELECT cultivar FROM series")).toString(), QStringLiteral("unknown"));
    EXPECT_EQ(admin.Value(QStringLiteral("SELECT version FROM schema_info")).toInt(), current + 1);
    // Now this version meets a newer form: read only.
    THistoryServerDatabase db(login(database->Station), 5);
    EXPECT_TRUE(db.Open());
    EXPECT_FALSE(db.IsWritable());
    EXPECT_EQ(db.Fault(), THistoryServerFault::NewerForm);
    EXPECT_TRUE(db.Error().contains(QStringLiteral("newer version of QLXStudio (form %1; this version knows up to form %2)")
                                        .arg(current + 1)
                                        .arg(current)))
        << db.Error().toStdString();
    EXPECT_FALSE(db.Write({MakeEntry(kept, 2, 100)}));
    ASSERT_EQ(FindHistorySeries(db.Connection(), {}).size(), 1u);
    // The refused write added nothing.
    EXPECT_EQ(LoadHistorySeries(db.Connection(), kept.Id)->Measurements.size(), 1u);
}

// Rights come from the roles: the station writes but may not delete, and the reviewer only reads
// and is refused inserts by the database itself.
TEST_F(HistoryServer, AReviewerReadsButAddsNothing)
{
    database->MakeTables();
    const THistorySeries kept = series(3);
    {
        THistoryServerDatabase db(login(database->Station), 5);
        ASSERT_TRUE(db.Open()) << db.Error().toStdString();
        ASSERT_TRUE(db.Write({MakeEntry(kept, 1, 100)}));
        EXPECT_FALSE(db.MayDelete());
        EXPECT_FALSE(db.SetDeleted(kept.Id, End));
    }
    THistoryServerDatabase db(login(database->Reviewer), 5);
    EXPECT_TRUE(db.Open());
    EXPECT_FALSE(db.IsWritable());
    EXPECT_EQ(db.Fault(), THistoryServerFault::ReadOnly);
    EXPECT_FALSE(db.Write({MakeEntry(kept, 2, 100)}));
    EXPECT_EQ(FindHistorySeries(db.Connection(), {}).size(), 1u);
    // Nor can it change the rows behind the program's back.
    TServerAdmin admin(*server, database->Name);
    // Checks the role's rights in the database itself, so an insert made around the program would
    // fail too.
    EXPECT_FALSE(admin.Value(QStringLiteral("SELECT has_table_privilege('%1', 'measurement', 'INSERT')")
                                 .arg(database->Reviewer))
                     .toBool());
}

// A login that may only read still lets the store keep every fruit locally. Once that login is
// granted the station role, the next store sends them.
TEST_F(HistoryServer, AStationWithoutInsertRightsLosesNothing)
{
    database->MakeTables();
    TServerHistoryStore store(dir.filePath(QStringLiteral("history.sqlite")), login(database->Reviewer), RetryMs);
    QSignalSpy kept(&store, &IHistoryStore::MeasurementKept);
    store.Start();
    const THistorySeries measured = series(4);
    for (int index = 1; index <= 3; ++index)
        store.KeepMeasurement(MakeEntry(measured, index, 200));
    // All three kept fruits must still be waiting for the server.
    ASSERT_TRUE(waitFor([&] { return kept.count() == 3 && store.WriteState().WaitingForServer == 3; }))
        << store.WriteState().ServerProblem.toStdString();
    EXPECT_EQ(store.SendState().Fault, THistoryServerFault::ReadOnly);
    EXPECT_TRUE(store.WriteState().ServerProblem.contains(QStringLiteral("may read the history on the server but not add to it")))
        << store.WriteState().ServerProblem.toStdString();
    EXPECT_EQ(store.WriteState().Waiting, 0); // all in the local file
    store.Stop();
    // In the local file, still waiting for the next start.
    TLocalHistoryStore local(dir.filePath(QStringLiteral("history.sqlite")));
    ASSERT_EQ(local.LoadSeries(measured.Id)->Measurements.size(), 3u);
    TServerAdmin admin(*server, database->Name);
    EXPECT_EQ(admin.Value(QStringLiteral("SELECT COUNT(*) FROM measurement")).toInt(), 0);
    // Once the login may, what waited arrives.
    admin.Exec(QStringLiteral("GRANT qlx_station TO %1").arg(database->Reviewer));
    TServerHistoryStore again(dir.filePath(QStringLiteral("history.sqlite")), login(database->Reviewer), RetryMs);
    QSignalSpy sent(&again, &TServerHistoryStore::MeasurementSent);
    again.Start();
    EXPECT_TRUE(waitFor([&] { return sent.count() == 3; })) << again.SendState().Problem.toStdString();
    EXPECT_EQ(admin.Value(QStringLiteral("SELECT fruits FROM series")).toInt(), 3);
}

// Two stores, each with its own local file and login, send at the same time. Each fruit must reach
// the server once, with four result rows per fruit.
TEST_F(HistoryServer, TwoStationsAtOnceEachFruitOnce)
{
    database->MakeTables();
    constexpr int Fruits = 12;
    QTemporaryDir other;
    TServerHistoryStore first(dir.filePath(QStringLiteral("history.sqlite")), login(database->Station), RetryMs, 5);
    // The owner's login serves as the second station, and it may write as well.
    TServerHistoryStore second(other.filePath(QStringLiteral("history.sqlite")), login(database->Owner), RetryMs, 5);
    QSignalSpy sentFirst(&first, &TServerHistoryStore::MeasurementSent);
    QSignalSpy sentSecond(&second, &TServerHistoryStore::MeasurementSent);
    first.Start();
    second.Start();
    const THistorySeries a = series(5, QStringLiteral("Lab 1")), b = series(6, QStringLiteral("Lab 2"));
    for (int index = 1; index <= Fruits; ++index) {
        first.KeepMeasurement(MakeEntry(a, index, 500));
        second.KeepMeasurement(MakeEntry(b, index, 500));
    }
    ASSERT_TRUE(waitFor([&] { return sentFirst.count() == Fruits && sentSecond.count() == Fruits; }, 30000))
        << first.SendState().Problem.toStdString() << second.SendState().Problem.toStdString();
    TServerAdmin admin(*server, database->Name);
    EXPECT_EQ(admin.Column(QStringLiteral("SELECT station || ' ' || fruits FROM series ORDER BY station")),
              QStringList({QStringLiteral("Lab 1 %1").arg(Fruits), QStringLiteral("Lab 2 %1").arg(Fruits)}));
    EXPECT_EQ(admin.Value(QStringLiteral("SELECT COUNT(*) FROM measurement")).toInt(), 2 * Fruits);
    EXPECT_EQ(admin.Value(QStringLiteral("SELECT COUNT(*) FROM result")).toInt(), 2 * Fruits * 4);
    // Both stations' window shows both series, with the station to filter by.
    EXPECT_EQ(first.FindSeries({}).size(), 2u);
    EXPECT_TRUE(first.ReadingNotice().isEmpty());
    // The stations offered as filters come from the server's series, so both labs appear.
    EXPECT_EQ(first.FilterChoices().Stations, QStringList({QStringLiteral("Lab 1"), QStringLiteral("Lab 2")}));
    THistoryFilter lab2;
    lab2.Station = QStringLiteral("Lab 2");
    const std::vector<THistorySeriesSummary> found = first.FindSeries(lab2);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Fruits, Fruits);
    EXPECT_EQ(first.LoadSeries(b.Id)->Measurements.size(), std::size_t(Fruits));
    // Stations do not delete on the server.
    EXPECT_FALSE(first.ReadOnlyReason().isEmpty());
}

// With nothing listening on port 1, the store keeps fruits locally and its window falls back to
// the local file. There the station's series are its own to delete.
TEST_F(HistoryServer, TheWindowShowsTheStationsOwnHistoryWhileTheServerIsAway)
{
    THistoryServerSettings away = login(database->Station);
    away.Port = 1;
    TServerHistoryStore store(dir.filePath(QStringLiteral("history.sqlite")), away, RetryMs);
    QSignalSpy kept(&store, &IHistoryStore::MeasurementKept);
    store.Start();
    const THistorySeries measured = series(7);
    store.KeepMeasurement(MakeEntry(measured, 1, 200));
    store.KeepMeasurement(MakeEntry(measured, 2, 200));
    // Both fruits must be kept, and both still waiting for the server.
    ASSERT_TRUE(waitFor([&] { return kept.count() == 2 && store.WriteState().WaitingForServer == 2; }));
    EXPECT_EQ(store.SendState().Fault, THistoryServerFault::Unreachable);
    EXPECT_TRUE(store.WriteState().ServerProblem.startsWith(QStringLiteral("The history server 127.0.0.1:1 cannot be reached")))
        << store.WriteState().ServerProblem.toStdString();
    const std::vector<THistorySeriesSummary> found = store.FindSeries({});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Fruits, 2);
    EXPECT_TRUE(store.ReadingNotice().startsWith(
        QStringLiteral("The history server cannot be read, so this station's own history is shown.")))
        << store.ReadingNotice().toStdString();
    EXPECT_EQ(store.LoadSeries(measured.Id)->Measurements.size(), 2u);
    // The station's own series can be deleted as without a server.
    EXPECT_TRUE(store.ReadOnlyReason().isEmpty());
}

} // namespace
