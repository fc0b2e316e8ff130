// The workbench's main window as the user waits for it after each fruit:
// adding a curve to a summary chart that holds 100 curves of 2000 points,
// showing a selected 2000-point curve with three regression lines, and the
// memory a series of 100 such measurements takes; and the longest time the
// window goes without an answer while "Open series..." reads 2000 logs. The
// real window and charts on the offscreen platform; driver and dialogs are
// the logic tests' fakes (the stored series is read by the real reader with
// the real progress dialog).

#include "studio/app/ExperimentLogFiles.h"
#include "studio/app/SeriesFiles.h"
#include "studio/ui/MeasurementChartView.h"
#include "studio/ui/QLXStudioMainWindow.h"
#include "studio/ui/QtProgressDisplay.h"
#include "studio/ui/SeriesReportPdf.h"
#include "studio/ui/SummaryChartView.h"
#include "tests/studio/app/MainFormFixture.h"
#include "tests/studio/support/FakeDesktop.h"

#include "bench/ResidentMemory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cmath>
#include <functional>
#include <unistd.h>

namespace {

using namespace qlx::studio;
using namespace qlx::studio::test;

// A firmness curve of 2000 points at 0.01 mm, its peak at 14 mm.
TDataPoints FruitCurve(float AScale)
{
    TDataPoints points;
    for (int i = 0; i < 2000; ++i) {
        const float deflection = 0.01f * float(i);
        const float force =
            i < 1400 ? 3.2f * std::sin(deflection / 14.0f * 1.5707964f) : 3.2f - 0.002f * float(i - 1400);
        points.push_back({deflection, AScale * force});
    }
    return points;
}

using qlx::bench::ResidentMegabytes;

// The window on fakes, with a configuration of three slope evaluations and
// a series of fruits measured through "ONE".
class Workbench {
public:
    // ASeriesFiles: what opens a stored series; the logic tests' fake if none.
    // AKinds: the configuration's evaluations (MainFormFixture's letters).
    explicit Workbench(int AFruits, IMainFormSeriesFiles* ASeriesFiles = nullptr,
                       const QString& AKinds = QStringLiteral("MSTS"))
    {
        const TKnownFolders folders{folder.path() + "/appdata", folder.path() + "/shared", folder.path() + "/user"};
        TQLXStudioSettings settings(folders);
        settings.SetDataDirectoryOption(ddoCustom);
        settings.SetDataDirectory(folder.path() + "/data/");
        settings.SetFruitsToMeasure(std::uint16_t(AFruits + 1));
        QDir().mkpath(settings.DataDirectory());
        QDir().mkpath(settings.AppSettingsFolder());
        settings.SaveToFile(settings.SettingsFilename());
        TQLXMeasurementConfiguration configuration(EvaluationConfiguration("Bench", AKinds, dr001),
                                                   std::make_unique<TQLXDeviceConfiguration>());
        configuration.WriteToFolder(settings.DataDirectory());

        auto qlx = std::make_unique<LoggedFakeQLX>(log);
        qlx->setBit(FakeQLX::LinkOpen, true);
        dialogs.instrument = qlx.get();
        auto watcher = std::make_unique<FakeWatcher>(log);
        window = std::make_unique<QLXStudioMainWindow>([&](IMeasurementChart& chart, ISummaryChart& summary) {
            return std::make_unique<TQLXStudioMainForm>(TQLXStudioMainFormParts{
                std::move(qlx), std::move(watcher), dispatcher, messages, dialogs, chart, summary, exchange, logging,
                ASeriesFiles ? *ASeriesFiles : seriesFiles, QStringLiteral("11.8.18.0"), {QStringLiteral("QLXStudio")},
                folders});
        });
        window->form().QLXConnect();
        window->form().Initialize();
        window->show();
        measure(AFruits);
    }
    ~Workbench() { window->form().FormClose(); }

    void measure(int AFruits)
    {
        for (int i = 0; i < AFruits; ++i) {
            dialogs.measurements.push_back(FruitCurve(0.8f + 0.004f * float(i)));
            click(&TQLXStudioMainForm::BitBtnOneMeasurementClick);
            settle();
        }
    }
    // A handler run as the window runs a click: the window draws after it.
    void click(void (TQLXStudioMainForm::*AHandler)())
    {
        window->handle([this, AHandler] { std::invoke(AHandler, window->form()); });
    }
    // Every collected point reaches its series and the window is drawn.
    void settle()
    {
        window->measurementChart().flush();
        window->summaryChart().flush();
        QCoreApplication::processEvents();
    }

    QTemporaryDir folder;
    EventLog log = std::make_shared<QStringList>();
    qlx::test::RecordingMessagePresenter messages;
    FakeDispatcher dispatcher;
    FakeDialogs dialogs;
    FakeExchange exchange;
    FakeLogging logging;
    FakeSeriesFiles seriesFiles;
    std::unique_ptr<QLXStudioMainWindow> window;
};

// First, before other benchmarks leave freed memory for this one to reuse.
void BM_SeriesMemory(benchmark::State& state)
{
    for (auto _ : state) {
        Workbench bench(0);
        bench.settle();
        const double before = ResidentMegabytes();
        bench.measure(100);
        state.counters["resident_growth_MB"] = ResidentMegabytes() - before;
    }
}
BENCHMARK(BM_SeriesMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AddMeasurementToSummary(benchmark::State& state)
{
    Workbench bench(101); // the 101st curve is added again and again to 100
    SummaryChartView& summary = bench.window->summaryChart();
    double longestFrame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        summary.RemoveLastLine();
        summary.flush();
        summary.viewport()->repaint();
        state.ResumeTiming();
        QElapsedTimer frame;
        frame.start();
        // As the form adds a new fruit to the summary.
        IXYChartSeries& line = summary.AddLine(101, QStringLiteral("#101"));
        bench.window->form().MeasurementSeries().back()->Draw(line);
        summary.flush();
        summary.viewport()->repaint(); // the frame the user waits for
        longestFrame = std::max(longestFrame, double(frame.nsecsElapsed()) / 1e6);
    }
    state.counters["longest_frame_ms"] = longestFrame;
    state.counters["lines"] = summary.LineCount();
}
BENCHMARK(BM_AddMeasurementToSummary)->Unit(benchmark::kMillisecond);

// A series of state.range(0) fruits as the user lives it: the workbench's
// own work for one more fruit (the measurement handed over until the whole
// window is drawn, statistics included), a curve added to the summary with
// its frame, the frames while scrolling through the fruits with the arrows,
// and the resident growth of the whole series. The time is the one more fruit.
void BM_LongSeries(benchmark::State& state)
{
    const int fruits = int(state.range(0));
    Workbench bench(0);
    bench.settle();
    const double before = ResidentMegabytes();
    QElapsedTimer filling;
    filling.start();
    bench.measure(fruits);
    bench.window->repaint();
    state.counters["fill_s"] = double(filling.nsecsElapsed()) / 1e9;
    state.counters["resident_growth_MB"] = ResidentMegabytes() - before;
    // Pictures of the window with the whole series, the newest and an older
    // fruit selected, when asked for.
    if (const QString shots = qEnvironmentVariable("QLX_SCREENSHOT_DIR"); !shots.isEmpty()) {
        bench.window->grab().save(QStringLiteral("%1/long-series-%2.png").arg(shots).arg(fruits));
        bench.window->handle([&] { bench.window->form().ChartSummaryClickSeries(fruits / 2); });
        bench.settle();
        bench.window->grab().save(QStringLiteral("%1/long-series-%2-fruit-%3.png").arg(shots).arg(fruits).arg(fruits / 2));
    }

    double longestFruit = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.dialogs.measurements.push_back(FruitCurve(1.0f));
        state.ResumeTiming();
        QElapsedTimer fruit;
        fruit.start();
        bench.click(&TQLXStudioMainForm::BitBtnOneMeasurementClick);
        bench.settle();
        bench.window->repaint();
        longestFruit = std::max(longestFruit, double(fruit.nsecsElapsed()) / 1e6);
    }
    state.counters["longest_fruit_ms"] = longestFruit;

    // As the form adds a new fruit to the summary, the frame included.
    SummaryChartView& summary = bench.window->summaryChart();
    double longestAdd = 0;
    for (int k = 0; k < 5; ++k) {
        summary.RemoveLastLine();
        summary.flush();
        summary.viewport()->repaint();
        QElapsedTimer frame;
        frame.start();
        const int count = int(bench.window->form().MeasurementSeries().size());
        IXYChartSeries& line = summary.AddLine(count, QStringLiteral("#%1").arg(count));
        bench.window->form().MeasurementSeries().back()->Draw(line);
        summary.flush();
        summary.viewport()->repaint();
        longestAdd = std::max(longestAdd, double(frame.nsecsElapsed()) / 1e6);
    }
    state.counters["add_curve_frame_ms"] = longestAdd;

    // Down the series with the arrow, each step drawn in full.
    double longestScroll = 0;
    const int count = int(bench.window->form().MeasurementSeries().size());
    for (int position = count - 1; position > count - 11 && position > 0; --position) {
        QElapsedTimer frame;
        frame.start();
        bench.window->handle([&] { bench.window->form().UpDownMeasurementSelectionClick(position); });
        bench.settle();
        bench.window->repaint();
        longestScroll = std::max(longestScroll, double(frame.nsecsElapsed()) / 1e6);
    }
    state.counters["scroll_frame_ms"] = longestScroll;
}
BENCHMARK(BM_LongSeries)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ShowSelectedMeasurement(benchmark::State& state)
{
    Workbench bench(2);
    int position = 1;
    for (auto _ : state) {
        position = 3 - position; // another fruit each time, so everything is drawn anew
        bench.window->handle([&] { bench.window->form().UpDownMeasurementSelectionClick(position); });
        bench.window->measurementChart().flush();
        bench.window->measurementChart().viewport()->repaint();
    }
}
BENCHMARK(BM_ShowSelectedMeasurement)->Unit(benchmark::kMillisecond);

// One fruit of 2000 points through "ONE" with as many evaluations as a
// configuration may hold (20): evaluated, shown, added to the summary and
// counted, until the window is drawn; to stay under 200 ms.
void BM_OneFruitWithTheMostEvaluations(benchmark::State& state)
{
    Workbench bench(0, nullptr, QString(MaxEvaluationsPerConfiguration / 4, u'M').replace(u'M', QStringLiteral("MSTS")));
    for (auto _ : state) {
        state.PauseTiming();
        bench.click(&TQLXStudioMainForm::BitBtnClearMeasurementsClick); // answered Yes
        bench.settle();
        bench.dialogs.measurements.push_back(FruitCurve(1.0f));
        state.ResumeTiming();
        bench.click(&TQLXStudioMainForm::BitBtnOneMeasurementClick);
        bench.settle();
        bench.window->repaint();
    }
    state.counters["evaluations"] = double(MaxEvaluationsPerConfiguration);
}
BENCHMARK(BM_OneFruitWithTheMostEvaluations)->Unit(benchmark::kMillisecond);

// The real progress dialog, with the time between two of its updates taken.
class TimedProgress final : public IProgressDisplay {
public:
    bool ShowProgress(const QString& ATitle, int ADone, int ATotal) override
    {
        if (FSince.isValid())
            LongestBetweenMs = std::max(LongestBetweenMs, double(FSince.nsecsElapsed()) / 1e6);
        const bool goOn = FDialog.ShowProgress(ATitle, ADone, ATotal);
        FSince.start();
        return goOn;
    }
    void HideProgress() override
    {
        FSince.invalidate();
        FDialog.HideProgress();
    }
    void SetParent(QWidget* AParent) { FDialog.SetParent(AParent); }
    double LongestBetweenMs = 0;

private:
    QtProgressDisplay FDialog;
    QElapsedTimer FSince;
};

// "Open series..." on a folder of 2000 logs (curves of 200 points at 0.1 mm):
// the window's longest time without an answer (no event handled: a 5 ms
// timer on the window's thread that could not fire) and the longest time
// between two progress updates, both to stay under 200 ms; the whole wait.
void BM_OpenSeriesOf2000Logs(benchmark::State& state)
{
    QTemporaryDir logs;
    TDataPoints curve;
    for (int i = 0; i < 200; ++i)
        curve.push_back({0.1f * float(i), 3.2f * std::sin(0.1f * float(i) / 20.0f * 1.5707964f)});
    QStringList protocol{QStringLiteral("Deflection [mm]; Force [kg]")};
    for (const TDataPoint& point : curve)
        protocol += QStringLiteral("%1; %2").arg(point.Deflection, 0, 'f', 2).arg(point.Force, 0, 'f', 3);
    protocol += {QString(), QStringLiteral("Evaluation results")};
    const QDateTime start(QDate(2024, 1, 31), QTime(8, 0, 0));
    for (int k = 0; k < 2000; ++k)
        WriteExperimentLog(ExperimentLogFileName(logs.path() + u'/', start.addSecs(k), QStringLiteral("Apple")), protocol);

    FakeFolderPicker picker;
    FakeOpenFilesDialog openDialog;
    FakeSaveFileDialog saveDialog;
    TPdfSeriesReportWriter reportWriter;
    TimedProgress progress;
    qlx::test::RecordingMessagePresenter seriesMessages;
    TSeriesFiles seriesFiles({seriesMessages, picker, openDialog, saveDialog, reportWriter, progress});
    Workbench bench(0, &seriesFiles);
    progress.SetParent(bench.window.get());
    bench.settle();

    double longestUnanswered = 0;
    double longestBetweenProgress = 0;
    for (auto _ : state) {
        picker.scriptAnswer(logs.path());
        progress.LongestBetweenMs = 0;
        QElapsedTimer sinceTick;
        sinceTick.start();
        double longestGap = 0;
        QTimer ticks;
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            longestGap = std::max(longestGap, double(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.restart();
        });
        ticks.start(5);
        bench.click(&TQLXStudioMainForm::MenuItemOpenSeriesFolderClick);
        bench.settle(); // until the window has drawn the series
        longestGap = std::max(longestGap, double(sinceTick.nsecsElapsed()) / 1e6);
        ticks.stop();
        longestUnanswered = std::max(longestUnanswered, longestGap);
        longestBetweenProgress = std::max(longestBetweenProgress, progress.LongestBetweenMs);

        state.PauseTiming();
        if (bench.window->form().MeasurementSeries().size() != 2000)
            state.SkipWithError("the series was not opened whole");
        bench.click(&TQLXStudioMainForm::BitBtnClearMeasurementsClick); // answered Yes
        bench.settle();
        state.ResumeTiming();
    }
    state.counters["longest_unanswered_ms"] = longestUnanswered;
    state.counters["longest_between_progress_ms"] = longestBetweenProgress;
}
BENCHMARK(BM_OpenSeriesOf2000Logs)->Unit(benchmark::kMillisecond)->Iterations(2);


} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // 10,000 fruits take minutes to fill: run by hand, with QLX_BENCH_LONG_SERIES=1.
    if (qEnvironmentVariableIntValue("QLX_BENCH_LONG_SERIES") == 1)
        benchmark::RegisterBenchmark("BM_LongSeries", BM_LongSeries)
            ->Arg(10000)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
