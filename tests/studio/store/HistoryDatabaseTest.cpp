// The history file on its own connection: what goes in comes out exactly,
// a fruit written twice is kept once, the series' mean and SD follow every
// fruit, earlier forms of the file are brought up to date and a newer one
// is only read.
#include "studio/store/HistoryDatabase.h"
#include "studio/store/HistoryOutbox.h"
#include "studio/store/HistoryQueries.h"
#include "tests/studio/store/GeneratedHistory.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

using namespace qlx::studio;
using qlx::test::MakeEntry;
using qlx::test::MakeSeries;

namespace {

// A fixed moment, so that series start times, and with them the date filters below, come out the
// same on every run.
const QDateTime End(QDate(2026, 10, 1), QTime(12, 0));

struct HistoryFile : ::testing::Test {
    // Declared before path, because path's initializer reads dir and members are built in
    // declaration order.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("history.sqlite"));

    // Builds an unopened database on the fixture's file with the given migration list, the
    // program's own by default; tests call Open themselves.
    THistoryDatabase open(const THistoryMigrations& migrations = HistoryMigrations())
    {
        return THistoryDatabase(path, 200, migrations);
    }
};

// Keeps MakeEntry's ids, time and 50-point curve, but replaces its results with one per value,
// named "Value i" and "Vi", in kg with 2 decimals.
THistoryEntry EntryWithResults(const THistorySeries& series, int index, std::vector<std::optional<double>> values)
{
    THistoryEntry entry = MakeEntry(series, index, 50);
    entry.Measurement.Results.resize(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        entry.Measurement.Results[i] = {QStringLiteral("Value %1").arg(i), QStringLiteral("V%1").arg(i),
                                        QStringLiteral("kg"), 2, values[i]};
    return entry;
}

} // namespace

TEST_F(HistoryFile, GivesBackSeriesAndFruitsExactly)
{
    THistoryDatabase db(path, 200);
    ASSERT_TRUE(db.Open()) << db.Error().toStdString();
    THistorySeries series = MakeSeries(5, End);
    series.Kind = THistorySeriesKind::Reanalysis;
    // Quotes, an umlaut and SQL text must come back as plain text.
    series.Comment = QStringLiteral("Ümlaut 'quoted' \"twice\"; DROP TABLE series; --");
    series.Source = QStringLiteral("/data/logs/2026-09-30");
    // The 123 milliseconds must come back too.
    series.Started = QDateTime(QDate(2026, 3, 29), QTime(2, 30, 0, 123)); // the hour clocks skip
    THistoryEntry first = MakeEntry(series, 1, 2000);
    // 0.1 + 0.2 is 0.30000000000000004, so keeping it as short decimal text would lose its last
    // bit; the check at the end compares raw bits.
    first.Measurement.Results[0].Value = 0.1 + 0.2; // not a short decimal
    // A tiny negative number and a missing value must also come back exactly.
    first.Measurement.Results[1].Value = -1e-300;
    first.Measurement.Results[2].Value = std::nullopt;
    // Zero points must give back an empty curve, not a missing fruit.
    THistoryEntry second = MakeEntry(series, 2, 0); // a fruit without points
    ASSERT_TRUE(db.Write(first)) << db.Error().toStdString();
    ASSERT_TRUE(db.Write(second)) << db.Error().toStdString();

    const std::optional<THistoryStoredSeries> stored = LoadHistorySeries(db.Connection(), series.Id);
    ASSERT_TRUE(stored);
    const THistorySeries& back = stored->Series;
    EXPECT_EQ(back.Kind, series.Kind);
    EXPECT_EQ(back.Started, series.Started);
    // The series comes back ending at the later fruit's time.
    EXPECT_EQ(back.Ended, second.Measurement.Time);
    // Every text field, including the path in Source, must come back unchanged.
    for (const auto& [got, want] : {std::pair{back.ConfigurationName, series.ConfigurationName},
                                    {back.ConfigurationXml, series.ConfigurationXml},
                                    {back.Comment, series.Comment}, {back.DeliveryCode, series.DeliveryCode},
                                    {back.TimeCode, series.TimeCode}, {back.Station, series.Station},
                                    {back.UserLogin, series.UserLogin}, {back.ProgramVersion, series.ProgramVersion},
                                    {back.DriverVersion, series.DriverVersion},
                                    {back.InstrumentModel, series.InstrumentModel},
                                    {back.InstrumentFirmware, series.InstrumentFirmware}, {back.Source, series.Source}})
        EXPECT_EQ(got.toStdString(), want.toStdString());
    EXPECT_EQ(back.Resolution, series.Resolution);
    // The fruits come back in the order written: first, then second.
    ASSERT_EQ(stored->Measurements.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const THistoryMeasurement& want = (i == 0 ? first : second).Measurement;
        const THistoryMeasurement& got = stored->Measurements[i];
        EXPECT_EQ(got.Id, want.Id);
        EXPECT_EQ(got.Index, want.Index);
        EXPECT_EQ(got.Time, want.Time);
        EXPECT_TRUE(qlx::test::SameCurveBits(got.Points, want.Points));
        EXPECT_EQ(got.Results, want.Results);
    }
    // Compares all 64 bits of the stored number with 0.1 + 0.2.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(*stored->Measurements[0].Results[0].Value),
              std::bit_cast<std::uint64_t>(0.1 + 0.2));
}

TEST_F(HistoryFile, KeepsAFruitWrittenTwiceOnce)
{
    THistoryDatabase db = open();
    ASSERT_TRUE(db.Open());
    const THistorySeries series = MakeSeries(1, End);
    const THistoryEntry entry = EntryWithResults(series, 1, {2.0});
    ASSERT_TRUE(db.Write(entry)) << db.Error().toStdString();
    // Writing the same fruit again succeeds but adds nothing: one fruit, one counted value and one
    // stored measurement.
    ASSERT_TRUE(db.Write(entry)) << db.Error().toStdString();
    const std::vector<THistorySeriesSummary> found = FindHistorySeries(db.Connection(), {});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Fruits, 1);
    ASSERT_EQ(found[0].Values.size(), 1u);
    EXPECT_EQ(found[0].Values[0].Count, 1);
    EXPECT_EQ(LoadHistorySeries(db.Connection(), series.Id)->Measurements.size(), 1u);
}

TEST_F(HistoryFile, KeepsMeanAndSdOfEachValuePerSeries)
{
    THistoryDatabase db = open();
    ASSERT_TRUE(db.Open());
    const THistorySeries series = MakeSeries(1, End);
    // Value 0: 2, 4, 4, 4, 5, 5, 7, 9: mean 5, sample SD sqrt(32/7).
    // Value 1: one number among fruits that could not compute it: no SD.
    // Value 2: never computed: no mean.
    const double firsts[] = {2, 4, 4, 4, 5, 5, 7, 9};
    // The second value is set only for the fourth fruit (i == 3), and the third for none. For
    // value 0, the squared deviations from 5 add up to 9+1+1+1+0+0+4+16 = 32, which is divided by
    // n − 1 = 7.
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(db.Write(EntryWithResults(series, i + 1, {firsts[i], i == 3 ? std::optional(1.5) : std::nullopt,
                                                              std::nullopt})));
    const std::vector<THistorySeriesSummary> found = FindHistorySeries(db.Connection(), {});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Fruits, 8);
    const std::vector<THistoryValueSummary>& values = found[0].Values;
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0].Count, 8);
    EXPECT_DOUBLE_EQ(*values[0].Mean, 5.0);
    EXPECT_DOUBLE_EQ(*values[0].StandardDeviation, std::sqrt(32.0 / 7.0));
    EXPECT_EQ(values[1].Count, 1);
    EXPECT_DOUBLE_EQ(*values[1].Mean, 1.5);
    // With one number, n − 1 is 0, so no SD is given.
    EXPECT_FALSE(values[1].StandardDeviation);
    EXPECT_EQ(values[2].Count, 0);
    EXPECT_FALSE(values[2].Mean);
    // The name and decimals of each value come from the written results.
    EXPECT_EQ(values[0].ValueName, QStringLiteral("Value 0"));
    EXPECT_EQ(values[0].Decimals, 2);
}

TEST_F(HistoryFile, QueuesEachNewFruitForTheServerInItsOwnTransaction)
{
    THistoryDatabase db = open();
    ASSERT_TRUE(db.Open()) << db.Error().toStdString();
    const THistorySeries series = MakeSeries(4, End);
    THistoryEntry first = MakeEntry(series, 1, 300);
    first.Measurement.Results[2].Value = std::nullopt;
    const THistoryEntry second = MakeEntry(series, 2, 300), third = MakeEntry(series, 3, 300);
    // The second argument asks for the fruit to be queued.
    ASSERT_TRUE(db.Write(first, true));
    ASSERT_TRUE(db.Write(first, true)); // kept before: not queued again
    ASSERT_TRUE(db.Write(second, false));
    ASSERT_TRUE(db.Write(third, true));
    // Two are queued, first and third; second was written with false.
    EXPECT_EQ(OutboxCount(db.Connection()), 2);
    const QStringList head = OutboxHead(db.Connection(), 10);
    // The head lists queued ids oldest first, in StoredId's form, and its count argument limits
    // the length.
    EXPECT_EQ(head, QStringList({StoredId(first.Measurement.Id), StoredId(third.Measurement.Id)}));
    EXPECT_EQ(OutboxHead(db.Connection(), 1), head.mid(0, 1));
    // What the sender sends is the fruit as kept, with its series and configuration.
    const std::optional<THistoryEntry> loaded = LoadHistoryEntry(db.Connection(), first.Measurement.Id);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Series.Id, series.Id);
    EXPECT_EQ(loaded->Series.ConfigurationXml, series.ConfigurationXml);
    EXPECT_EQ(loaded->Series.Started, series.Started);
    EXPECT_EQ(loaded->Measurement.Index, 1);
    EXPECT_EQ(loaded->Measurement.Results, first.Measurement.Results);
    EXPECT_TRUE(qlx::test::SameCurveBits(loaded->Measurement.Points, first.Measurement.Points));
    // An unknown id gives no entry.
    EXPECT_FALSE(LoadHistoryEntry(db.Connection(), QUuid::createUuid()));
    EXPECT_FALSE(RemoveFromOutbox(db.Connection(), head.mid(0, 1)));
    // After the first id is removed, only the third's remains at the head.
    EXPECT_EQ(OutboxHead(db.Connection(), 10), head.mid(1));
}

TEST_F(HistoryFile, BringsAnEarlierFormUpToDate)
{
    // This program's form as the earlier one, and a later step that adds a
    // column with a default: the fruits of the earlier file stay.
    THistoryMigrations later = HistoryMigrations();
    // current is the highest version in the program's own migrations.
    const int current = later.back().Version;
    // The new step adds a NOT NULL column with a default, so the existing row gets 'unknown'.
    later.push_back({current + 1,
                     {QStringLiteral("ALTER TABLE series ADD COLUMN cultivar TEXT NOT NULL DEFAULT 'unknown'")}});
    const THistorySeries series = MakeSeries(2, End);
    {
        THistoryDatabase earlier = open();
        ASSERT_TRUE(earlier.Open());
        ASSERT_TRUE(earlier.Write(MakeEntry(series, 1, 100)));
        // A file made with the program's list records that list's last version.
        EXPECT_EQ(earlier.SchemaVersion(), current);
    }
    THistoryDatabase db = open(later);
    ASSERT_TRUE(db.Open()) << db.Error().toStdString();
    EXPECT_EQ(db.SchemaVersion(), current + 1);
    // After the update the file can be written again.
    EXPECT_TRUE(db.IsWritable());
    QSqlQuery query(db.Connection());
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT cultivar FROM series")) && query.next());
    EXPECT_EQ(query.value(0).toString(), QStringLiteral("unknown"));
    // schema_info holds the version the file now has.
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT version FROM schema_info")) && query.next());
    EXPECT_EQ(query.value(0).toInt(), current + 1);
    EXPECT_EQ(LoadHistorySeries(db.Connection(), series.Id)->Measurements.size(), 1u);
    EXPECT_TRUE(db.Write(MakeEntry(series, 2, 100)));
}

TEST_F(HistoryFile, LeavesAFileAsItWasWhenAStepFails)
{
    THistoryMigrations broken = HistoryMigrations();
    // A valid statement followed by an invalid one; the checks below show that the valid one is
    // undone too.
    broken.push_back({broken.back().Version + 1,
                      {QStringLiteral("CREATE TABLE extra (x INTEGER)"), QStringLiteral("THIS IS NO SQL")}});
    {
        THistoryDatabase earlier = open();
        ASSERT_TRUE(earlier.Open());
    }
    THistoryDatabase db = open(broken);
    EXPECT_FALSE(db.Open());
    // The error names the version of the step that failed.
    EXPECT_TRUE(db.Error().startsWith(
        QStringLiteral("Cannot update the history's form to %1:").arg(HistoryMigrations().back().Version + 1)))
        << db.Error().toStdString();
    THistoryDatabase again = open();
    ASSERT_TRUE(again.Open());
    // Reopening with the program's list finds the previous version and no "extra" table.
    EXPECT_EQ(again.SchemaVersion(), HistoryMigrations().back().Version);
    EXPECT_FALSE(again.Connection().tables().contains(QStringLiteral("extra")));
}

TEST_F(HistoryFile, OnlyReadsANewerForm)
{
    THistoryMigrations newer = HistoryMigrations();
    newer.push_back({newer.back().Version + 1, {QStringLiteral("CREATE TABLE extra (x INTEGER)")}});
    const THistorySeries series = MakeSeries(3, End);
    {
        // This file is written at one form past what the program knows.
        THistoryDatabase db = open(newer);
        ASSERT_TRUE(db.Open());
        ASSERT_TRUE(db.Write(MakeEntry(series, 1, 10)));
    }
    THistoryDatabase db = open();
    ASSERT_TRUE(db.Open());
    // Opening succeeds, but the file is read-only for this program, and Error explains why.
    EXPECT_FALSE(db.IsWritable());
    const int current = HistoryMigrations().back().Version;
    EXPECT_EQ(db.Error(), QStringLiteral("The history \"%1\" was written by a newer version of QLXStudio (form %2; this "
                                         "version knows up to form %3). It can be read, but nothing new is kept in it.")
                              .arg(path)
                              .arg(current + 1)
                              .arg(current));
    // Writing and deleting are refused, while finding and loading still work.
    EXPECT_FALSE(db.Write(MakeEntry(series, 2, 10)));
    EXPECT_FALSE(db.SetDeleted(series.Id, End));
    EXPECT_EQ(FindHistorySeries(db.Connection(), {}).size(), 1u);
    EXPECT_EQ(LoadHistorySeries(db.Connection(), series.Id)->Measurements.size(), 1u);
}

TEST_F(HistoryFile, RefusesFilesThatAreNoHistory)
{
    const struct {
        const char* name;
        QByteArray content;
        const char* reason;
    } cases[] = {
        {"text", QByteArray("Deflection [mm]; Force [kg]\r\n").repeated(200), "file is not a database"},
        {"another program's tables", {}, "the file holds other tables"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new file.
        QFile::remove(path);
        // Empty content marks the case built with SQLite: a valid database holding only an
        // "orders" table.
        if (c.content.isEmpty()) {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            other.setDatabaseName(path);
            ASSERT_TRUE(other.open());
            QSqlQuery(other).exec(QStringLiteral("CREATE TABLE orders (id INTEGER)"));
            other.close();
            // Qt's removeDatabase needs every QSqlDatabase handle to the connection gone, hence
            // the reset first.
            other = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("other"));
        } else {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
        }
        // Read before opening, so the check below can show that the refused file was not changed.
        const QByteArray before = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        THistoryDatabase db = open();
        EXPECT_FALSE(db.Open());
        // The error must contain the reason given in the case.
        EXPECT_TRUE(db.Error().contains(QLatin1String(c.reason))) << db.Error().toStdString();
        QFile after(path);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), before);
    }
}

TEST_F(HistoryFile, FindsSeriesByEachFilter)
{
    THistoryDatabase db = open();
    ASSERT_TRUE(db.Open());
    // 12 series, 2 hours apart, back from End; MakeSeries spreads
    // configurations over 3, comments over 4, stations over 3.
    for (int number = 0; number < 12; ++number)
        ASSERT_TRUE(db.Write(MakeEntry(MakeSeries(number, End, 6), 1, 10)));
    // Maps the summaries found back to series numbers by comparing ids, keeping the order in which
    // they are returned.
    const auto numbers = [&](const THistoryFilter& filter) {
        std::vector<int> found;
        for (const THistorySeriesSummary& summary : FindHistorySeries(db.Connection(), filter))
            for (int number = 0; number < 12; ++number)
                if (summary.Series.Id == MakeSeries(number, End, 6).Id)
                    found.push_back(number);
        return found;
    };
    // With series 6 hours apart and End at noon, series 3 to 6 are the ones on the day before End.
    THistoryFilter byDates;
    byDates.From = QDate(2026, 9, 30);
    byDates.To = QDate(2026, 9, 30); // 0, 6, 12 and 18 o'clock of that day; newest first
    THistoryFilter byConfiguration;
    // Configuration n % 3 == 1 is "Kiwi ripeness": series 1, 4, 7 and 10.
    byConfiguration.ConfigurationName = QStringLiteral("Kiwi ripeness");
    THistoryFilter byDelivery;
    // Delivery code n % 40 + 1 is 4 only for series 3 among 0 to 11.
    byDelivery.DeliveryCode = QStringLiteral("D04");
    THistoryFilter byTime;
    // Time code 6 + n % 12 is 9 only for series 3.
    byTime.TimeCode = QStringLiteral("09:00");
    THistoryFilter byStation;
    // Station n % 3 == 2 gives series 2, 5, 8 and 11.
    byStation.Station = QStringLiteral("QC-HALL");
    THistoryFilter byComment;
    // Comment n % 4 == 1 holds "Braeburn", matched regardless of case: series 1, 5 and 9.
    byComment.CommentText = QStringLiteral("BRAEBURN");
    THistoryFilter wildcard;
    // No comment contains a literal %, so a % must not act as a wildcard.
    wildcard.CommentText = QStringLiteral("%");
    THistoryFilter combined = byConfiguration;
    // LAB-2 is also n % 3 == 1, so adding it keeps the same four series.
    combined.Station = QStringLiteral("LAB-2");
    // The expected lists are in the order found, newest series first, so series 0 leads.
    const struct {
        const char* name;
        THistoryFilter filter;
        std::vector<int> expected;
    } cases[] = {
        {"none", {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"dates", byDates, {3, 4, 5, 6}},
        {"configuration", byConfiguration, {1, 4, 7, 10}},
        {"delivery code", byDelivery, {3}},
        {"time code", byTime, {3}},
        {"station", byStation, {2, 5, 8, 11}},
        {"comment, any case", byComment, {1, 5, 9}},
        {"a % in the text is a %", wildcard, {}},
        {"two at once", combined, {1, 4, 7, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(numbers(c.filter), c.expected);
    }
}

TEST_F(HistoryFile, DeletesRestoresAndPurges)
{
    THistoryDatabase db = open();
    ASSERT_TRUE(db.Open());
    // Each series gets one fruit with MakeEntry's four results.
    const THistorySeries kept = MakeSeries(0, End), deleted = MakeSeries(1, End), old = MakeSeries(2, End);
    for (const THistorySeries& series : {kept, deleted, old})
        ASSERT_TRUE(db.Write(MakeEntry(series, 1, 10)));
    ASSERT_TRUE(db.SetDeleted(deleted.Id, End));
    // old is marked deleted 31 days before End, one day past the purge limit used below.
    ASSERT_TRUE(db.SetDeleted(old.Id, End.addDays(-31)));
    // An unknown id reports false.
    EXPECT_FALSE(db.SetDeleted(QUuid::createUuid(), End));
    THistoryFilter recycled;
    recycled.Deleted = true;
    // Deleted series are left out unless the filter asks for them.
    ASSERT_EQ(FindHistorySeries(db.Connection(), {}).size(), 1u);
    ASSERT_EQ(FindHistorySeries(db.Connection(), recycled).size(), 2u);
    // The first deleted series found carries its deletion time, End.
    EXPECT_EQ(FindHistorySeries(db.Connection(), recycled)[0].Deleted, End);

    // Purging removes series deleted before End minus 30 days, which here is only old.
    ASSERT_TRUE(db.PurgeDeletedBefore(End.addDays(-30)));
    ASSERT_EQ(FindHistorySeries(db.Connection(), recycled).size(), 1u);
    EXPECT_FALSE(LoadHistorySeries(db.Connection(), old.Id));
    QSqlQuery query(db.Connection());
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT COUNT(*) FROM result")) && query.next());
    EXPECT_EQ(query.value(0).toInt(), 8); // two fruits of four values left

    // nullopt clears the deletion, so the series shows again.
    ASSERT_TRUE(db.SetDeleted(deleted.Id, std::nullopt));
    EXPECT_EQ(FindHistorySeries(db.Connection(), {}).size(), 2u);
}

TEST_F(HistoryFile, OffersTheTextsThatTheSeriesHaveAsFilterChoices)
{
    THistoryDatabase db = open();
    ASSERT_TRUE(db.Open());
    for (int number = 0; number < 6; ++number)
        ASSERT_TRUE(db.Write(MakeEntry(MakeSeries(number, End), 1, 30)));
    ASSERT_TRUE(db.SetDeleted(MakeSeries(5, End).Id, End)); // the only QC-HALL series but one
    // Choices come only from series not deleted: series 5 held D06 and 11:00, so those are gone,
    // while QC-HALL stays through series 2.
    const THistoryFilterChoices choices = HistoryFilterChoices(db.Connection());
    // Each list comes sorted and without duplicates, although every name is used by two series.
    EXPECT_EQ(choices.ConfigurationNames,
              QStringList({QStringLiteral("Apple firmness"), QStringLiteral("Kiwi ripeness"), QStringLiteral("Pear 8 mm")}));
    EXPECT_EQ(choices.Stations, QStringList({QStringLiteral("LAB-1"), QStringLiteral("LAB-2"), QStringLiteral("QC-HALL")}));
    EXPECT_EQ(choices.DeliveryCodes,
              QStringList({QStringLiteral("D01"), QStringLiteral("D02"), QStringLiteral("D03"), QStringLiteral("D04"),
                           QStringLiteral("D05")}));
    // Time codes 06:00 to 10:00 remain once series 5's 11:00 is left out.
    EXPECT_EQ(choices.TimeCodes.size(), 5);
}
