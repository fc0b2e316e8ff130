// What the user waits for with a long history: 10,000 series of 20 fruits of
// 2000 points (generated once and kept under the build folder, which takes
// about ten minutes). Keeping one fruit (the writer's transaction; handing it
// over on the window's thread and until it is in the file, synced), opening
// the history window, applying a filter, the trend chart of 1,000 series,
// and the file's size per fruit.

#include "studio/app/HistoryBrowser.h"
#include "studio/store/HistoryDatabase.h"
#include "studio/store/HistorySchema.h"
#include "studio/store/LocalHistoryStore.h"
#include "studio/ui/HistoryTrendChart.h"
#include "studio/ui/HistoryWindow.h"
#include "tests/studio/store/GeneratedHistory.h"
#include "tests/studio/support/FakeHistoryUser.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>
#include <benchmark/benchmark.h>

namespace {

using namespace qlx::studio;

constexpr int Series = 10000, Fruits = 20, Points = 2000;
const QDateTime End(QDate(2026, 10, 1), QTime(12, 0));

QString HistoryPath()
{
    const QString folder = QStringLiteral(QLX_BENCH_DATA_DIR) + QStringLiteral("/history-bench");
    QDir().mkpath(folder);
    // Named by the schema's form, so that a file of an earlier form is not taken.
    const QString path = folder + QStringLiteral("/history-form%1-%2x%3x%4.sqlite")
                                      .arg(HistoryMigrations().back().Version)
                                      .arg(Series)
                                      .arg(Fruits)
                                      .arg(Points);
    if (!QFileInfo::exists(path)) {
        QElapsedTimer timer;
        timer.start();
        const QString partial = path + QStringLiteral(".part");
        QFile::remove(partial);
        qlx::test::GenerateHistory(partial, Series, Fruits, Points, End);
        QFile::rename(partial, path);
        std::fprintf(stderr, "generated %s in %lld s\n", qPrintable(path), timer.elapsed() / 1000);
    }
    return path;
}

// The window with fakes where a user would answer.
struct Window {
    explicit Window(IHistoryStore& AStore) : browser(user.parts(AStore, QLocale::system(), {})), window(browser) {}
    test::FakeHistoryUser user;
    THistoryBrowser browser;
    ui::HistoryWindow window;
};

// Leaves the generated history as it was: the benchmark's series go.
void RemoveSeries(const QString& APath, const QUuid& ASeriesId)
{
    THistoryDatabase database(APath, 1000);
    if (database.Open()) {
        database.SetDeleted(ASeriesId, End.addYears(-1));
        database.PurgeDeletedBefore(End.addMonths(-1));
    }
}

// The writer's own work for one fruit: one transaction, synced.
void BM_WriteOneFruitOf2000Points(benchmark::State& state)
{
    const QString path = HistoryPath();
    THistorySeries series = qlx::test::MakeSeries(Series + 1, End);
    series.Id = QUuid::createUuid();
    {
        THistoryDatabase database(path, 1000);
        if (!database.Open())
            state.SkipWithError("the history does not open");
        int index = 0;
        for (auto _ : state) {
            state.PauseTiming();
            const THistoryEntry entry = qlx::test::MakeEntry(series, ++index, Points);
            state.ResumeTiming();
            if (!database.Write(entry))
                state.SkipWithError("a fruit was not written");
        }
    }
    RemoveSeries(path, series.Id);
}
BENCHMARK(BM_WriteOneFruitOf2000Points)->Unit(benchmark::kMillisecond)->Iterations(50);

// The same through the store: handed over on the window's thread, written
// on the worker, announced back; the window's thread waits for nothing but
// the hand-over.
void BM_KeepOneFruitOf2000Points(benchmark::State& state)
{
    const QString path = HistoryPath();
    TLocalHistoryStore store(path);
    store.Start();
    QSignalSpy kept(&store, &IHistoryStore::MeasurementKept);
    THistorySeries series = qlx::test::MakeSeries(Series + 1, End);
    series.Id = QUuid::createUuid();
    int index = 0;
    double longestHandOverMs = 0.0, allHandOversMs = 0.0;
    for (auto _ : state) {
        state.PauseTiming(); // making up the fruit is no part of keeping it
        const THistoryEntry entry = qlx::test::MakeEntry(series, ++index, Points);
        state.ResumeTiming();
        QElapsedTimer handOver;
        handOver.start();
        store.KeepMeasurement(entry);
        const double handOverMs = handOver.nsecsElapsed() / 1e6;
        longestHandOverMs = std::max(longestHandOverMs, handOverMs);
        allHandOversMs += handOverMs;
        while (kept.count() < index)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    state.counters["longest hand-over on the window's thread (ms)"] = longestHandOverMs;
    state.counters["mean hand-over (ms)"] = allHandOversMs / double(std::max<std::int64_t>(1, index));
    state.counters["waiting"] = store.WriteState().Waiting;
    store.Stop();
    RemoveSeries(path, series.Id);
}
BENCHMARK(BM_KeepOneFruitOf2000Points)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_OpenHistoryWindow(benchmark::State& state)
{
    TLocalHistoryStore store(HistoryPath());
    store.Start();
    for (auto _ : state) {
        auto window = std::make_unique<Window>(store);
        window->window.show();
        window->window.refresh();
        QCoreApplication::processEvents();
        state.PauseTiming(); // closing it is no part of opening it
        if (window->browser.Rows.size() != std::size_t(Series))
            state.SkipWithError("not every series was shown");
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenHistoryWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ApplyFilter(benchmark::State& state)
{
    TLocalHistoryStore store(HistoryPath());
    store.Start();
    Window window(store);
    window.window.show();
    window.window.refresh();
    int turn = 0;
    for (auto _ : state) {
        // A station, then a delivery code with a text of the comment.
        THistoryFilter filter;
        if (++turn % 2)
            filter.Station = QStringLiteral("LAB-2");
        else
            filter.DeliveryCode = QStringLiteral("D17"), filter.CommentText = QStringLiteral("cold");
        window.browser.ApplyFilter(filter);
        QCoreApplication::processEvents();
    }
    state.counters["series shown"] = double(window.browser.Rows.size());
}
BENCHMARK(BM_ApplyFilter)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_TrendChartOf1000Series(benchmark::State& state)
{
    TLocalHistoryStore store(HistoryPath());
    store.Start();
    Window window(store);
    window.window.show();
    // Series are two hours apart: 1,000 of them in 2,000 hours.
    THistoryFilter filter;
    filter.To = End.date();
    filter.From = End.addSecs(-qint64(999) * 2 * 3600).date().addDays(1);
    window.browser.ApplyFilter(filter);
    QCoreApplication::processEvents();
    int value = 0;
    for (auto _ : state) {
        // Another value each time: the trend is made anew and drawn.
        window.browser.ChooseTrendValue(++value % 4);
        window.window.trendChart()->viewport()->repaint();
    }
    state.counters["series"] = double(window.browser.TrendPoints.size());
}
BENCHMARK(BM_TrendChartOf1000Series)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_FileSizePerFruit(benchmark::State& state)
{
    const QString path = HistoryPath();
    for (auto _ : state)
        benchmark::DoNotOptimize(QFileInfo(path).size());
    const qint64 bytes = QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size();
    state.counters["kB per fruit"] = double(bytes) / 1024.0 / double(Series * Fruits);
    state.counters["file MB"] = double(bytes) / 1024.0 / 1024.0;
}
BENCHMARK(BM_FileSizePerFruit)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
