// The workbench's own share of one firmness measurement: from the call of
// TQLX.DoFirmnessReading to ExecuteMeasurement returning, through the real
// execution dialog (offscreen) and the build's driver library loaded at run
// time, against qlx-sim at fast pacing, minus the time qlx-sim's transcript
// says the reading took on its side (from the "r" it received to the
// end-of-reading reply it wrote). The parts of the share are reported too.
#include "bench/WorkbenchBenchSupport.h"
#include "studio/app/UMeasurementExecutionForm.h"
#include "studio/binding/UQLX.h"
#include "studio/ui/QtMainFormDialogs.h"
#include "tests/tools/qlx-sim/SimProcess.h"
#include "tests/tools/qlx-sim/SimTranscript.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using namespace qlx::studio;

using qlx::bench::NowNs;
using qlx::bench::Percentile;

// The binding, with the moments the dialog reaches the driver.
class TimedQLX final : public IQLX {
public:
    // Forwards every call to the wrapped TQLX and stamps NowNs at four moments of a reading. The
    // fields are overwritten on each reading, so they must be copied before the next one.
    explicit TimedQLX(TQLX& AQLX) : q(AQLX) {}

    double armed = 0;       // DoFirmnessReading called
    double seen = 0;        // FirmnessReadingAvailable first answered true
    double fetchStart = 0;  // GetDatapoints called
    double fetchEnd = 0;    // ReadMaxFirmness returned

    void Init() override { q.Init(); }
    void Quit() override { q.Quit(); }
    void Setup() override { q.Setup(); }
    void Back() override { q.Back(); }
    void DoFirmnessReading() override
    {
        // seen is reset here so that FirmnessReadingAvailable records the first true answer after
        // this arm, not one left from the previous reading.
        armed = NowNs();
        seen = 0;
        q.DoFirmnessReading();
    }
    void DoFirmnessAndMass() override { q.DoFirmnessAndMass(); }
    void DoAutoFirmnessReading() override { q.DoAutoFirmnessReading(); }
    void DoMassReading() override { q.DoMassReading(); }
    void Cancel() override { q.Cancel(); }
    void CancelMass() override { q.CancelMass(); }
    float ReadMaxFirmness() override
    {
        const float value = q.ReadMaxFirmness();
        // Stamped after the call returns, so the fetch includes reading the maximum.
        fetchEnd = NowNs();
        return value;
    }
    float ReadLastFirmness() override { return q.ReadLastFirmness(); }
    float ReadSize() override { return q.ReadSize(); }
    float ReadMass() override { return q.ReadMass(); }
    int GetStatus() override { return q.GetStatus(); }
    int GetBitStatus(int ABitNumber) override { return q.GetBitStatus(ABitNumber); }
    int GetDatapointsCount(TDisplacementResolution AResolution) override { return q.GetDatapointsCount(AResolution); }
    TDataPoints GetDatapoints(TDisplacementResolution AResolution) override
    {
        // Stamped before the call, so the fetch covers copying the points.
        fetchStart = NowNs();
        return q.GetDatapoints(AResolution);
    }
    bool Initialized() const override { return q.Initialized(); }
    bool Connected() override { return q.Connected(); }
    bool Responding() override { return q.Responding(); }
    bool ScaleAttached() override { return q.ScaleAttached(); }
    bool ProbeAtTopPosition() override { return q.ProbeAtTopPosition(); }
    bool ProbeAtBottomPosition() override { return q.ProbeAtBottomPosition(); }
    bool FirmnessReadingAvailable() override
    {
        const bool available = q.FirmnessReadingAvailable();
        // Only the first true answer after the arm is kept; later polls leave seen unchanged.
        if (available && seen == 0)
            seen = NowNs();
        return available;
    }
    bool SizeReadingAvailable() override { return q.SizeReadingAvailable(); }
    bool MassReadingAvailable() override { return q.MassReadingAvailable(); }

private:
    TQLX& q;
};

// The simulator's side of each reading, on the machine's monotonic clock:
// when the "r" arrived and when the end-of-reading reply left.
struct SimReading {
    double commandNs = 0;
    double endNs = 0;
};

// Pairs each incoming line holding r with the first outgoing S# after it. An S# before any r, or
// one after its reading already has an end, is ignored, and a file that cannot be opened gives no
// readings.
std::vector<SimReading> SimReadings(const QString& ATranscript)
{
    QFile file(ATranscript);
    std::vector<SimReading> readings;
    if (!file.open(QIODevice::ReadOnly))
        return readings;
    double epochNs = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        const double atNs = qlx::bench::TranscriptLineNs(line, epochNs);
        // Any r after the in marker counts, so a line starts a reading even when the r sits among
        // other bytes.
        if (line.contains(" in  ") && line.mid(line.indexOf(" in  ") + 5).contains('r'))
            readings.push_back({atNs, 0});
        else if (line.contains(" out ") && line.contains("S#") && !readings.empty() && readings.back().endNs == 0)
            readings.back().endNs = atNs;
    }
    return readings;
}

void BM_WorkbenchShareOfAMeasurement(benchmark::State& state)
{
    QTemporaryDir work;
    const QString transcript = work.filePath("transcript.txt");
    qlx::test::SimProcess sim;
    // If the simulator fails to start, the benchmark stops with its error text.
    if (!sim.start({"--transcript", transcript})) {
        state.SkipWithError(sim.error().toStdString().c_str());
        return;
    }
    qputenv("QLX_SERIAL_PORTS", sim.ptyPath().toLocal8Bit());
    // The record folder is derived from XDG_CONFIG_HOME and created if missing.
    const QString recordFolder = qEnvironmentVariable("XDG_CONFIG_HOME") + "/QLXDLL";
    QDir().mkpath(recordFolder);
    qlx::test::writeDriverRecord(recordFolder + "/QLX_DLL.CFG", sim.ptyPath());

    // Loads the build's driver library; any state but lsLoaded stops the benchmark before any
    // binding call.
    QLXLibrary().LoadFrom(QStringLiteral(QLX_DLL_PATH));
    if (QLXLibrary().LibraryLoadState() != lsLoaded) {
        state.SkipWithError("the driver library did not load");
        return;
    }
    TQLX qlx;
    TimedQLX timed(qlx);
    qlx.Init();
    const QDeadlineTimer deadline(20000);
    // Runs events in slices of at most 5 ms until the driver responds or 20 s pass; the loop ends
    // on timeout without an error.
    while (!qlx.Responding() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 5);

    QWidget owner;
    // The owner window gets a fixed geometry and is shown, so the execution dialog has a parent to
    // appear over.
    owner.setGeometry(100, 50, 784, 700);
    owner.show();
    QtMainFormDialogs dialogs;
    dialogs.SetOwner(&owner);

    struct Times {
        double armed, seen, fetchStart, fetchEnd, returned;
    };
    std::vector<Times> times;
    const int readings = int(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < readings; ++i) {
            TDataPoints points;
            TMeasurementExecutionForm execution(timed);
            // One execution form per reading. A false return or an empty point list ends the
            // benchmark without the tallies below.
            if (!execution.ExecuteMeasurement(points, dr01, [&] { dialogs.ShowMeasurementExecution(execution); })
                || points.empty()) {
                state.SkipWithError("a measurement failed");
                return;
            }
            // The stamps are copied now because the next reading overwrites them; returned is
            // taken after ExecuteMeasurement has returned.
            times.push_back({timed.armed, timed.seen, timed.fetchStart, timed.fetchEnd, NowNs()});
        }
    }
    qlx.Quit();

    const std::vector<SimReading> sims = SimReadings(transcript);
    // Readings are paired by position, so the counts must match.
    if (sims.size() != times.size()) {
        state.SkipWithError("the transcript and the workbench disagree on the number of readings");
        return;
    }
    std::vector<double> share, toSim, simSide, toTick, fetch, closing;
    for (std::size_t i = 0; i < times.size(); ++i) {
        const Times& t = times[i];
        const SimReading& s = sims[i];
        // The share is the whole wait less the simulator's part: armed at 0, returned at 150 ms
        // and a simulator side of 100 ms give 50 ms.
        share.push_back((t.returned - t.armed - (s.endNs - s.commandNs)) / 1e6);
        toSim.push_back((s.commandNs - t.armed) / 1e6);
        simSide.push_back((s.endNs - s.commandNs) / 1e6);
        // From the end reply leaving the simulator to the first true availability answer.
        toTick.push_back((t.seen - s.endNs) / 1e6);
        fetch.push_back((t.fetchEnd - t.fetchStart) / 1e6);
        closing.push_back((t.returned - t.fetchEnd) / 1e6);
    }
    state.counters["readings"] = double(share.size());
    state.counters["share_median_ms"] = Percentile(share, 0.5);
    state.counters["share_p90_ms"] = Percentile(share, 0.9);
    state.counters["share_max_ms"] = *std::max_element(share.begin(), share.end());
    state.counters["command_to_sim_ms"] = Percentile(toSim, 0.5);
    state.counters["sim_reading_ms"] = Percentile(simSide, 0.5);
    state.counters["end_reply_to_tick_ms"] = Percentile(toTick, 0.5);
    state.counters["fetch_ms"] = Percentile(fetch, 0.5);
    state.counters["dialog_close_ms"] = Percentile(closing, 0.5);
}
// 40 readings in one iteration.
BENCHMARK(BM_WorkbenchShareOfAMeasurement)->Arg(40)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The private home is set up before QApplication is built, and home is declared first so it
    // outlives the application.
    QTemporaryDir home;
    qlx::bench::UsePrivateHome(home.path());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
