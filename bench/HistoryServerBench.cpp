// What a lab waits for with its history on a PostgreSQL server (run on a
// real local server: scripts/history-test-server.sh run
// build/default/bench/history_server_bench): a fruit from finished to
// stored on the server, draining 1,000 waiting fruits of 2000 points after
// an outage, and the history window over 4 stations x 10,000 series
// (generated on the server at the start, a minute or so; not in CI):
// opening it and applying a filter.

#include "studio/app/HistoryBrowser.h"
#include "studio/store/HistoryDatabase.h"
#include "studio/store/HistoryServerPasswords.h"
#include "studio/store/HistoryWrites.h"
#include "studio/store/SeriesValuesBlob.h"
#include "studio/store/ServerHistoryStore.h"
#include "studio/ui/HistoryWindow.h"
#include "tests/studio/store/GeneratedHistory.h"
#include "tests/studio/store/server/HistoryTestServer.h"
#include "tests/studio/support/FakeHistoryUser.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

using namespace qlx::studio;
using qlx::test::TTestDatabase;

// Points per fruit for the two benchmarks that time whole fruits; the generated server history
// passes 2 instead, since only each fruit's results are read from it.
constexpr int Points = 2000;
// A fixed moment passed to every MakeSeries call, so each run of the benchmark makes the same
// series.
const QDateTime End(QDate(2026, 10, 1), QTime(12, 0));

std::optional<qlx::test::THistoryTestServer>& Server()
{
    // The static is filled once, on the first call, by running the lambda; every benchmark then
    // shares the same server, and when none is found the reason is printed once and the optional
    // stays empty, which each benchmark checks before anything else.
    static std::optional<qlx::test::THistoryTestServer> server = [] {
        QString reason;
        auto found = qlx::test::SharedTestServer(reason);
        if (!found)
            std::fprintf(stderr, "%s\n", qPrintable(reason));
        return found;
    }();
    return server;
}

// A database of its own with its tables, and a station's login to it.
struct StationDatabase {
    // Dereferences the optional, so it may only be made after Server() was checked to hold a
    // server.
    StationDatabase() : database(*Server())
    {
        database.MakeTables();
        // The station logs in with TLS required, and its password is remembered before any store
        // opens with these settings.
        settings = database.SettingsFor(database.Station, THistoryTlsMode::Require);
        RememberHistoryServerPassword(settings, TTestDatabase::PasswordOf(database.Station));
    }
    TTestDatabase database;
    THistoryServerSettings settings;
};

// Takes the values by value so the sort leaves the caller's vector as it was; with an even count
// it returns the upper middle value, e.g. {1, 2, 3, 4} gives 3, and an empty vector gives 0.
double Median(std::vector<double> AValues)
{
    std::sort(AValues.begin(), AValues.end());
    return AValues.empty() ? 0.0 : AValues[AValues.size() / 2];
}

// KeepMeasurement on the window's thread until the server holds the fruit:
// kept in the local file (synced), queued, sent over TLS, committed.
void BM_FruitFromFinishedToStoredOnTheServer(benchmark::State& state)
{
    if (!Server())
        return state.SkipWithError("no history test server");
    StationDatabase station;
    QTemporaryDir dir;
    // The local file lives in a temporary folder, so each run starts without fruits left from an
    // earlier one.
    TServerHistoryStore store(dir.filePath(QStringLiteral("history.sqlite")), station.settings);
    // The spy exists before Start, so no MeasurementSent emitted while starting is missed.
    QSignalSpy sent(&store, &TServerHistoryStore::MeasurementSent);
    store.Start();
    THistorySeries series = qlx::test::MakeSeries(1, End);
    int index = 0;
    std::vector<double> times;
    for (auto _ : state) {
        // The entry is made before the timer starts, and with manual time only the measured span
        // counts, so no pausing is needed.
        const THistoryEntry entry = qlx::test::MakeEntry(series, ++index, Points);
        QElapsedTimer timer;
        timer.start();
        store.KeepMeasurement(entry);
        // Fruit n is taken as stored once the nth MeasurementSent has arrived; processEvents lets
        // the worker's queued signals reach the spy, waiting at most 1 ms each turn.
        while (sent.count() < index)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
        const double ms = timer.nsecsElapsed() / 1e6;
        times.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["median (ms)"] = Median(times);
    // Never empty here: the benchmark runs a fixed 60 iterations.
    state.counters["longest (ms)"] = *std::max_element(times.begin(), times.end());
}
// UseManualTime makes the reported time the sum of the SetIterationTime values instead of the
// loop's own clock.
BENCHMARK(BM_FruitFromFinishedToStoredOnTheServer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

// 1,000 fruits of 2000 points (50 series of 20) waiting in the local file
// when the station starts: until the server holds every one.
void BM_Drain1000WaitingFruits(benchmark::State& state)
{
    if (!Server())
        return state.SkipWithError("no history test server");
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration gets a fresh station database and a fresh local file, so the second drain
        // does not find the first one's fruits already sent.
        StationDatabase station;
        QTemporaryDir dir;
        const QString local = dir.filePath(QStringLiteral("history.sqlite"));
        {
            // The inner scope ends this database object before the store is made on the same file.
            THistoryDatabase database(local, 1000);
            database.Open();
            // 50 series of 20 fruits give the 1,000 fruits the loop below waits for.
            for (int number = 0; number < 50; ++number) {
                const THistorySeries series = qlx::test::MakeSeries(number, End);
                for (int index = 1; index <= 20; ++index)
                    database.Write(qlx::test::MakeEntry(series, index, Points), true);
            }
        }
        TServerHistoryStore store(local, station.settings);
        QSignalSpy sent(&store, &TServerHistoryStore::MeasurementSent);
        state.ResumeTiming();
        // The timed part runs from Start to the 1,000th MeasurementSent; stopping the store is
        // paused.
        store.Start();
        while (sent.count() < 1000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        state.PauseTiming();
        store.Stop();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Drain1000WaitingFruits)->Unit(benchmark::kMillisecond)->Iterations(2);

// 4 × 10,000 = 40,000 series rows, the count the window benchmark expects to see.
constexpr int Stations = 4, SeriesPerStation = 10000, FruitsPerSeries = 20;

// 40,000 series rows as 20 fruits each would leave them (count, end, mean
// and SD of the four values), written straight into the server: the table
// of series and its filters read only these rows, never the fruits.
class GeneratedServerHistory {
public:
    // Throwing leaves the static in ServerHistory unmade, so the next call tries to generate
    // again.
    GeneratedServerHistory() : station()
    {
        QElapsedTimer timer;
        timer.start();
        THistoryServerDatabase db(station.database.SettingsFor(station.database.Owner), 5);
        RememberHistoryServerPassword(db.Server(), TTestDatabase::PasswordOf(station.database.Owner));
        if (!db.Open())
            throw std::runtime_error(db.Error().toStdString());
        QSqlDatabase connection = db.Connection();
        // One transaction for all 40,000 rows, committed once they are all in.
        connection.transaction();
        QSqlQuery configuration(connection), series(connection);
        // Configurations are keyed by the SHA-1 of their XML; ON CONFLICT DO NOTHING lets every
        // series insert its configuration without failing when another series already did.
        configuration.prepare(
            QStringLiteral("INSERT INTO configuration (id, xml) VALUES (?, ?) ON CONFLICT (id) DO NOTHING"));
        // Kind, resolution, source and deleted_ms are fixed in the SQL; the 16 placeholders must
        // be bound in the order of the list passed below.
        series.prepare(QStringLiteral(
            "INSERT INTO series (id, kind, started_ms, ended_ms, configuration_name, resolution, comment,"
            " delivery_code, time_code, station, user_login, program_version, driver_version, instrument_model,"
            " instrument_firmware, source, fruits, deleted_ms, value_summary, configuration_id)"
            " VALUES (?, 0, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, NULL, ?, ?)"));
        for (int stationNumber = 0; stationNumber < Stations; ++stationNumber)
            for (int number = 0; number < SeriesPerStation; ++number) {
                THistorySeries made = qlx::test::MakeSeries(number, End);
                // A version-5 UUID from the station and series numbers, the same on every run;
                // MakeSeries gives each station the same numbers 0 to 9999, so the id and station
                // name are what tell them apart.
                made.Id = QUuid::createUuidV5(QUuid(), QStringLiteral("station %1 series %2").arg(stationNumber).arg(number));
                made.Station = QStringLiteral("STATION-%1").arg(stationNumber + 1);
                // One list per value: a fruit whose value is empty is left out of that value's
                // count.
                std::vector<std::vector<double>> numbers(4);
                for (int index = 1; index <= FruitsPerSeries; ++index) {
                    const THistoryEntry entry = qlx::test::MakeEntry(made, index, 2);
                    for (std::size_t value = 0; value < 4; ++value)
                        if (entry.Measurement.Results[value].Value)
                            numbers[value].push_back(*entry.Measurement.Results[value].Value);
                }
                // Names, units and decimals are taken from fruit 1 for all four values.
                const THistoryEntry first = qlx::test::MakeEntry(made, 1, 2);
                std::vector<THistoryValueSummary> values;
                for (std::size_t value = 0; value < 4; ++value) {
                    const THistoryResult& result = first.Measurement.Results[value];
                    THistoryValueSummary summary{result.ValueName, result.Unit, result.Decimals,
                                                 int(numbers[value].size()), std::nullopt, std::nullopt};
                    double sum = 0, squares = 0;
                    for (double n : numbers[value])
                        sum += n;
                    // Mean, then the sample SD dividing by n − 1: for 20 fruits, the sum of
                    // squared deviations over 19.
                    summary.Mean = sum / double(numbers[value].size());
                    for (double n : numbers[value])
                        squares += (n - *summary.Mean) * (n - *summary.Mean);
                    summary.StandardDeviation = std::sqrt(squares / double(numbers[value].size() - 1));
                    values.push_back(summary);
                }
                // Identical XML gives the same hex id and so shares one configuration row.
                const QString configurationId = QString::fromLatin1(
                    QCryptographicHash::hash(made.ConfigurationXml.toUtf8(), QCryptographicHash::Sha1).toHex());
                RunPrepared(configuration, {configurationId, made.ConfigurationXml});
                if (!RunPrepared(series, {StoredId(made.Id), StoredTime(made.Started),
                                          StoredTime(made.Started.addSecs(20 * FruitsPerSeries)),
                                          made.ConfigurationName, made.Comment, made.DeliveryCode, made.TimeCode,
                                          made.Station, made.UserLogin, made.ProgramVersion, made.DriverVersion,
                                          made.InstrumentModel, made.InstrumentFirmware, FruitsPerSeries,
                                          EncodeSeriesValues(values), configurationId}))
                    throw std::runtime_error(series.lastError().text().toStdString());
            }
        connection.commit();
        // ANALYZE after the commit gives the server statistics on the new rows before the timed
        // reads.
        QSqlQuery(connection).exec(QStringLiteral("ANALYZE"));
        std::fprintf(stderr, "generated %d series on the server in %lld s\n", Stations * SeriesPerStation,
                     timer.elapsed() / 1000);
    }

    // Constructed before the body runs, which logs in as its Owner to write the rows.
    StationDatabase station;
};

GeneratedServerHistory& ServerHistory()
{
    // Built on the first call from a benchmark that needs it and shared by both window benchmarks
    // until the process ends.
    static GeneratedServerHistory history;
    return history;
}

// The window with fakes where a user would answer, reading the server.
struct Window {
    explicit Window(IHistoryStore& AStore) : browser(user.parts(AStore, QLocale::system(), {})), window(browser) {}
    qlx::studio::test::FakeHistoryUser user;
    THistoryBrowser browser;
    ui::HistoryWindow window;
};

void BM_OpenHistoryWindowOnTheServer(benchmark::State& state)
{
    if (!Server())
        return state.SkipWithError("no history test server");
    GeneratedServerHistory& history = ServerHistory();
    QTemporaryDir dir;
    // Its own empty local file, with the rows read from the server.
    TServerHistoryStore store(dir.filePath(QStringLiteral("history.sqlite")), history.station.settings);
    store.Start();
    for (auto _ : state) {
        auto window = std::make_unique<Window>(store);
        window->window.show();
        window->window.refresh();
        QCoreApplication::processEvents();
        state.PauseTiming(); // closing it is no part of opening it
        // A full count alone is not enough: the reading notice must also be empty.
        if (window->browser.Rows.size() != std::size_t(Stations * SeriesPerStation) || !store.ReadingNotice().isEmpty())
            state.SkipWithError("not every series of the server was shown");
        // The window is destroyed while timing is paused.
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenHistoryWindowOnTheServer)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ApplyFilterOnTheServer(benchmark::State& state)
{
    if (!Server())
        return state.SkipWithError("no history test server");
    GeneratedServerHistory& history = ServerHistory();
    QTemporaryDir dir;
    TServerHistoryStore store(dir.filePath(QStringLiteral("history.sqlite")), history.station.settings);
    store.Start();
    Window window(store);
    window.window.show();
    window.window.refresh();
    int turn = 0;
    for (auto _ : state) {
        // A station (10,000 series), then a delivery code with a text of the comment.
        THistoryFilter filter;
        // Odd turns filter by station: turn 1 gives STATION-2, 3 gives STATION-4, 5 gives
        // STATION-2 again; even turns set both the delivery code and the comment text.
        if (++turn % 2)
            filter.Station = QStringLiteral("STATION-%1").arg(turn % Stations + 1);
        else
            filter.DeliveryCode = QStringLiteral("D17"), filter.CommentText = QStringLiteral("cold");
        window.browser.ApplyFilter(filter);
        QCoreApplication::processEvents();
    }
    // Checked once, after all iterations.
    if (!store.ReadingNotice().isEmpty())
        state.SkipWithError("the server was not read");
    // The rows of the last filter: turn 10 is even, so the delivery-code filter.
    state.counters["series shown"] = double(window.browser.Rows.size());
}
BENCHMARK(BM_ApplyFilterOnTheServer)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    // Windows are shown without a screen unless a platform is set.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt gets only the program name, leaving the benchmark's own flags for benchmark::Initialize.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
