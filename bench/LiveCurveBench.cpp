// The running curve as the technician sees it: a reading of 4000 samples sent
// by qlx-sim at 9600 baud, measured through "ONE" of the real main window
// (offscreen) with the build's driver library and the real execution dialog.
//
//   sample_to_screen_*   from the last byte of a sample's reply on the wire
//                        (qlx-sim's transcript) to the end of the first paint
//                        of the measurement chart that shows it
//   longest_event_*_ms   the longest the user-interface thread spent on one
//                        event while the samples came (no frame can be longer);
//   events_over_40ms_*   how many took longer than 40 ms, with and without
//                        the curve drawn (a busy machine stalls both alike)
//   longest_paint_ms     the longest paint of the measurement chart meanwhile
//   ui_busy_pct_*        the user-interface thread's time in events over the
//                        time the samples took on the wire (the driver's own
//                        decoding runs on that thread as well)
//   end_to_ready_*_ms    from the end-of-reading reply ("S") on the wire to
//                        status bit 1 seen by a thread polling every 0.2 ms
//   sample_to_driver_*   from a sample's last byte on the wire to the driver
//                        holding it (its running curve, seen by that thread)
//   arm_to_ready_*_ms    from the click on "ONE" to bit 1
//   live / off           with the running curve drawn, and without it (the
//                        library's table without the running curve, as with
//                        an older library); readings alternate between both.
#include "bench/WorkbenchBenchSupport.h"
#include "studio/ui/MeasurementChartView.h"
#include "tests/studio/workbench/WorkbenchOnSimulator.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace qlx::studio;
using qlx::bench::NowNs;
using qlx::bench::Percentile;

// Every event the user-interface thread handles, timed; the paints of one
// widget with what it showed.
class TimedApplication final : public QApplication {
public:
    using QApplication::QApplication;

    struct Span {
        double start, end;
        int type; // QEvent::Type
    };
    struct Paint {
        double start, end;
        double drawnTo; // mm: the right end of the running curve shown
    };

    bool notify(QObject* AReceiver, QEvent* AEvent) override
    {
        if (!recording)
            return QApplication::notify(AReceiver, AEvent);
        const bool outermost = depth++ == 0;
        const double start = NowNs();
        const bool result = QApplication::notify(AReceiver, AEvent);
        const double end = NowNs();
        --depth;
        if (outermost)
            events.push_back({start, end, int(AEvent->type())});
        if (AReceiver == paintTarget && AEvent->type() == QEvent::Paint)
            paints.push_back({start, end, drawnTo()});
        return result;
    }

    bool recording = false;
    int depth = 0;
    QObject* paintTarget = nullptr;
    std::function<double()> drawnTo;
    std::vector<Span> events;
    std::vector<Paint> paints;
};

// What the driver holds, seen by a thread as a polling client sees it every
// 0.2 ms: the moments status bit 1 went on, and those its running curve grew.
class DriverWatch {
public:
    struct Growth {
        double atNs;
        int sequence;
        int count;
    };

    DriverWatch(decltype(&::QLXBitStatus) ABitStatus, decltype(&::QLXLiveSampleCount) ALiveSampleCount)
        : FThread([this, ABitStatus, ALiveSampleCount] {
            bool was = false;
            Growth last{0, 0, 0};
            while (!FStop) {
                const bool on = ABitStatus(1) == 1;
                std::int32_t sequence = 0;
                const int count = ALiveSampleCount(&sequence);
                const double now = NowNs();
                {
                    std::lock_guard lock(FMutex);
                    if (on && !was)
                        FOn.push_back(now);
                    if (sequence != last.sequence || count != last.count) {
                        last = {now, sequence, count};
                        FGrowth.push_back(last);
                    }
                }
                was = on;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        })
    {
    }
    ~DriverWatch()
    {
        FStop = true;
        FThread.join();
    }
    // The first moment bit 1 went on at or after ANs.
    double ReadyAfter(double ANs)
    {
        std::lock_guard lock(FMutex);
        for (double at : FOn)
            if (at >= ANs)
                return at;
        return 0;
    }
    // The moment sample AIndex of reading ASequence was first held; 0 if never seen.
    double SampleHeld(int ASequence, int AIndex)
    {
        std::lock_guard lock(FMutex);
        for (const Growth& growth : FGrowth)
            if (growth.sequence == ASequence && growth.count > AIndex)
                return growth.atNs;
        return 0;
    }

private:
    std::atomic<bool> FStop{false};
    std::mutex FMutex;
    std::vector<double> FOn;
    std::vector<Growth> FGrowth;
    std::thread FThread;
};

// One reading on qlx-sim's side, on the machine's monotonic clock.
struct WireReading {
    std::vector<double> samplesNs;  // the last byte of each "l" reply
    double endNs = 0;               // the last byte of the "S" reply
};

std::vector<WireReading> WireReadings(const QString& ATranscript)
{
    QFile file(ATranscript);
    std::vector<WireReading> readings;
    if (!file.open(QIODevice::ReadOnly))
        return readings;
    double epochNs = 0;
    QByteArray message;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        if (line.endsWith('\n'))
            line.chop(1);
        const double atNs = qlx::bench::TranscriptLineNs(line, epochNs);
        const qsizetype out = line.indexOf(" out ");
        if (out < 0)
            continue;
        for (char byte : line.mid(out + 5)) {
            message += byte;
            if (byte != '#')
                continue;
            if (message == "i#") // the probe starts
                readings.push_back({});
            else if (!readings.empty() && message.endsWith("l#"))
                readings.back().samplesNs.push_back(atNs);
            else if (!readings.empty() && message.endsWith("S#"))
                readings.back().endNs = atNs;
            message.clear();
        }
    }
    return readings;
}

// The real window on qlx-sim, as the workbench tests start it.
class Workbench final : public qlx::studio::test::WorkbenchOnSimulator {
public:
    void TestBody() override {}
    void Start(const QStringList& AOptions) { startWorkbench(AOptions, 100); }
    void Stop() { TearDown(); }
    void MeasureOne() { click("BitBtnOneMeasurement"); }
    MeasurementChartView& Chart() { return window->measurementChart(); }
    TQLX& Qlx() { return *qlx; }
    QString Transcript() const { return instrument.TranscriptPath(); }
    QString FilePath(const QString& AName) const { return instrument.FilePath(AName); }
};

void BM_RunningCurveOnScreen(benchmark::State& state)
{
    auto& app = *static_cast<TimedApplication*>(QApplication::instance());
    QTemporaryDir work;
    const QString fruit = work.filePath("fruit.csv");
    {
        // 4000 samples a raw step apart; the force rises to 12 kg.
        QFile csv(fruit);
        if (!csv.open(QIODevice::WriteOnly)) {
            state.SkipWithError("no fruit file");
            return;
        }
        for (int k = 0; k < 4000; ++k)
            csv.write(QByteArray::number(100 + 3 * k) + ',' + QByteArray::number(k) + '\n');
    }
    Workbench workbench;
    workbench.Start({"--pacing", "9600", "--seed", "7", "--csv", fruit});
    if (::testing::Test::HasFatalFailure()) {
        state.SkipWithError("the workbench did not start on qlx-sim");
        return;
    }
    TQLXFunctions& table = const_cast<TQLXFunctions&>(QLXLibrary().Functions());
    const TQLXFunctions withLive = table;
    DriverWatch driver(table.QLXBitStatus, table.QLXLiveSampleCount);
    QtChartSeries& curve = *workbench.Chart().lines()[0];
    app.paintTarget = workbench.Chart().viewport();
    app.drawnTo = [&curve] { return curve.hasPoints() ? curve.extent().maxX : -1.0; };

    struct Run {
        bool live;
        double armedNs; // "ONE" clicked
        int sequence;   // the reading's in the driver
        std::vector<TimedApplication::Span> events;
        std::vector<TimedApplication::Paint> paints;
        TDataPoints samples;
    };
    std::vector<Run> runs;
    const int readings = int(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < 2 * readings; ++i) {
            const bool live = i % 2 == 0;
            table.QLXLiveSampleCount = live ? withLive.QLXLiveSampleCount : nullptr;
            table.QLXGetLiveSamples = live ? withLive.QLXGetLiveSamples : nullptr;
            app.events.clear();
            app.paints.clear();
            app.recording = true;
            const double armedNs = NowNs();
            workbench.MeasureOne();
            app.recording = false;
            table = withLive;
            int sequence = 0;
            const int count = workbench.Qlx().LiveSampleCount(sequence);
            Run run{live, armedNs, sequence, app.events, app.paints, {}};
            workbench.Qlx().GetLiveSamples(sequence, 0, std::max(count, 0), run.samples);
            runs.push_back(std::move(run));
        }
    }
    const std::vector<WireReading> wire = WireReadings(workbench.Transcript());
    workbench.Stop();
    if (wire.size() != runs.size()) {
        state.SkipWithError("the transcript and the workbench disagree on the number of readings");
        return;
    }

    std::vector<double> heldLive, heldOff; // ms from the wire to the driver holding the sample
    std::vector<double> latency, busyLive, busyOff, endToReadyLive, endToReadyOff, armToReadyLive, armToReadyOff;
    double longestEventLive = 0;
    double longestEventOff = 0;
    int eventsOver40msLive = 0;
    int eventsOver40msOff = 0;
    double longestPaint = 0;
    std::vector<double> paintMs; // the chart's paints while the samples came
    double wireSeconds = 0;      // the time the live readings' samples took on the wire
    std::map<int, double> busyByType; // ns per event type, live readings
    double samples = 0;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const Run& run = runs[r];
        const WireReading& reading = wire[r];
        if (reading.samplesNs.empty() || reading.endNs == 0) {
            state.SkipWithError("a reading without samples or end on the wire");
            return;
        }
        const double from = reading.samplesNs.front();
        const double to = reading.endNs;
        double busy = 0;
        for (const TimedApplication::Span& span : run.events) {
            const double start = std::max(span.start, from);
            const double end = std::min(span.end, to);
            if (end > start) {
                busy += end - start;
                if (run.live)
                    busyByType[span.type] += end - start;
            }
            if (span.end > from && span.start < to) {
                double& longest = run.live ? longestEventLive : longestEventOff;
                longest = std::max(longest, (span.end - span.start) / 1e6);
                (run.live ? eventsOver40msLive : eventsOver40msOff) += span.end - span.start > 40e6 ? 1 : 0;
            }
        }
        (run.live ? busyLive : busyOff).push_back(100.0 * busy / (to - from));
        if (run.live)
            wireSeconds += (to - from) / 1e9;
        const double ready = driver.ReadyAfter(reading.endNs);
        (run.live ? endToReadyLive : endToReadyOff).push_back((ready - reading.endNs) / 1e6);
        (run.live ? armToReadyLive : armToReadyOff).push_back((ready - run.armedNs) / 1e6);
        for (std::size_t k = 0; k < reading.samplesNs.size(); ++k)
            if (const double held = driver.SampleHeld(run.sequence, int(k)); held > 0)
                (run.live ? heldLive : heldOff).push_back((held - reading.samplesNs[k]) / 1e6);
        if (!run.live)
            continue;
        for (const TimedApplication::Paint& paint : run.paints) {
            if (paint.end > from && paint.start < to) {
                paintMs.push_back((paint.end - paint.start) / 1e6);
                longestPaint = std::max(longestPaint, paintMs.back());
            }
        }
        if (run.samples.size() != reading.samplesNs.size()) {
            state.SkipWithError("the driver's running curve and the wire disagree on the samples");
            return;
        }
        samples = double(run.samples.size());
        std::size_t paint = 0;
        for (std::size_t k = 0; k < run.samples.size(); ++k) {
            const double onWire = reading.samplesNs[k];
            const double deflection = run.samples[k].Deflection;
            while (paint < run.paints.size()
                   && (run.paints[paint].end < onWire || run.paints[paint].drawnTo < deflection - 1e-6))
                ++paint;
            if (paint == run.paints.size())
                break; // the rest was shown as the finished curve only
            latency.push_back((run.paints[paint].end - onWire) / 1e6);
        }
    }
    state.counters["samples"] = samples;
    state.counters["samples_timed"] = double(latency.size()) / double(readings);
    state.counters["sample_to_screen_median_ms"] = Percentile(latency, 0.5);
    state.counters["sample_to_screen_p99_ms"] = Percentile(latency, 0.99);
    state.counters["sample_to_screen_max_ms"] = latency.empty() ? 0 : *std::max_element(latency.begin(), latency.end());
    state.counters["longest_event_live_ms"] = longestEventLive;
    state.counters["longest_event_off_ms"] = longestEventOff;
    state.counters["events_over_40ms_live"] = eventsOver40msLive;
    state.counters["events_over_40ms_off"] = eventsOver40msOff;
    state.counters["longest_paint_ms"] = longestPaint;
    state.counters["paint_median_ms"] = Percentile(paintMs, 0.5);
    state.counters["paints_per_s"] = double(paintMs.size()) / wireSeconds;
    state.counters["ui_busy_pct_live"] = Percentile(busyLive, 0.5);
    state.counters["ui_busy_pct_off"] = Percentile(busyOff, 0.5);
    // Where the time of the live readings went, by event type (e.g. 1 timer,
    // 43 queued call, 50 socket, 77 update request).
    for (const auto& [type, ns] : busyByType)
        if (ns / 1e9 / wireSeconds > 0.002)
            state.counters["ui_busy_pct_event_" + std::to_string(type)] = 100.0 * ns / 1e9 / wireSeconds;
    state.counters["sample_to_driver_live_median_ms"] = Percentile(heldLive, 0.5);
    state.counters["sample_to_driver_off_median_ms"] = Percentile(heldOff, 0.5);
    state.counters["sample_to_driver_live_p99_ms"] = Percentile(heldLive, 0.99);
    state.counters["sample_to_driver_off_p99_ms"] = Percentile(heldOff, 0.99);
    state.counters["end_to_ready_live_ms"] = Percentile(endToReadyLive, 0.5);
    state.counters["end_to_ready_off_ms"] = Percentile(endToReadyOff, 0.5);
    state.counters["arm_to_ready_live_ms"] = Percentile(armToReadyLive, 0.5);
    state.counters["arm_to_ready_off_ms"] = Percentile(armToReadyOff, 0.5);
}
// Per argument one 4000-sample reading (about 50 s on the line) with the curve drawn and one without.
BENCHMARK(BM_RunningCurveOnScreen)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qlx::bench::UsePrivateHome(home.path());
    TimedApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
