// What the user waits for in the exchange with Lumora and in the logs: the
// parameter request before a series and the hand-over of a 2000-point
// result, both against lumora-sim over real sockets; writing one experiment
// log; the summary export of a long series. The exchange figures report the
// median of their rounds.

#include "bench/FruitCurve.h"
#include "bench/ResidentMemory.h"
#include "studio/app/SummaryExport.h"
#include "studio/app/UExperimentLogging.h"
#include "studio/app/IFileDialogs.h"
#include "studio/app/IProgressDisplay.h"
#include "studio/app/UQLXStudioSettings.h"
#include "studio/exchange/ExchangeFolder.h"
#include "studio/exchange/UDataTransferLumora.h"
#include "studio/model/UQLXMaxForceMeasurementEvaluation.h"
#include "studio/model/UQLXMeasurement.h"
#include "studio/model/UQLXMeasurementConfiguration.h"
#include "studio/model/UQLXMeasurementSlopeToMaxEvaluation.h"
#include "studio/model/UQLXMeasurementTotalSlopeEvaluation.h"
#include "tests/support/RecordingMessagePresenter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <unistd.h>

namespace {

using namespace qlx::studio;
using qlx::bench::fruitCurve;

// lumora-sim on a private exchange folder, its output thrown away.
class Lumora {
public:
    // folder_ is built from dir_.path(), which works only because dir_ is declared before folder_.
    // Reversing that order would read a QTemporaryDir that is not yet built.
    Lumora() : folder_(OpenExchangeFolder(dir_.path() + QStringLiteral("/x"), ::geteuid()))
    {
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.start(QStringLiteral(LUMORA_SIM_PATH),
                       {QStringLiteral("--folder"), folder_.ResolvedPath, QStringLiteral("--fault"),
                        QStringLiteral("silent"), QStringLiteral("OBJDET_O_CODE=D17"),
                        QStringLiteral("OBJTIMDET_T_CODE=08:15")});
        // Probes the endpoint up to 500 times, each a 10 ms connect wait plus a 10 ms sleep, so
        // about 10 s at most. If it never answers, the constructor returns anyway and the
        // benchmarks report the failures.
        for (int attempt = 0; attempt < 500; ++attempt) {
            QLocalSocket probe;
            probe.connectToServer(endpoint());
            if (probe.waitForConnected(10))
                return;
            QThread::msleep(10);
        }
    }
    ~Lumora()
    {
        // Asks the simulator to end, then waits up to 3 s for it.
        process_.terminate();
        process_.waitForFinished(3000);
    }
    QString folder() const { return folder_.ResolvedPath; }
    QString endpoint() const { return folder_.ResolvedPath + QStringLiteral("/lumora"); }

private:
    QTemporaryDir dir_;
    TExchangeFolder folder_;
    QProcess process_;
};

std::unique_ptr<TQLXMeasurement> evaluatedFruit()
{
    // The 2000-point fruit curve with its maximum force, slope to maximum and total slope
    // evaluations attached.
    auto measurement = std::make_unique<TQLXMeasurement>(fruitCurve());
    measurement->AddEvaluation(std::make_shared<TQLXMaxForceMeasurementEvaluation>());
    measurement->AddEvaluation(std::make_shared<TQLXMeasurementSlopeToMaxEvaluation>());
    measurement->AddEvaluation(std::make_shared<TQLXMeasurementTotalSlopeEvaluation>());
    return measurement;
}

void reportMedian(benchmark::State& state, std::vector<double>& milliseconds)
{
    // Sorts in place and takes the element at size/2, which is the upper middle for an even count:
    // 200 rounds give index 100. An empty list reports 0.
    std::sort(milliseconds.begin(), milliseconds.end());
    state.counters["median_ms"] = milliseconds.empty() ? 0.0 : milliseconds[milliseconds.size() / 2];
    state.counters["max_ms"] = milliseconds.empty() ? 0.0 : milliseconds.back();
}

void BM_ParameterRequestToAnswer(benchmark::State& state)
{
    const Lumora lumora;
    std::vector<double> rounds;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // A new transfer object each round, so setting it up is inside the timed part.
        TDataTransferLumora request(lumora.endpoint(), lumora.folder());
        const std::optional<QStringList> parameters = request.GetLumoraParameters();
        rounds.push_back(double(clock.nsecsElapsed()) / 1e6);
        // A failed round still adds its time to rounds.
        if (!parameters)
            state.SkipWithError("no parameters from lumora-sim");
    }
    reportMedian(state, rounds);
}
BENCHMARK(BM_ParameterRequestToAnswer)->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_ResultTransferOf2000Points(benchmark::State& state)
{
    const Lumora lumora;
    // The measurement and configuration are built once, outside the timed part, and every round
    // sends the same result.
    const auto measurement = evaluatedFruit();
    TQLXMeasurementConfiguration configuration;
    configuration.MeasurementEvaluation().SetName(QStringLiteral("Apple"));
    std::vector<double> rounds;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        TDataTransferLumora transfer(lumora.endpoint(), lumora.folder());
        const bool taken = transfer.SendMeasurementResult(*measurement, configuration);
        rounds.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (!taken)
            state.SkipWithError("lumora-sim did not take the result");
    }
    reportMedian(state, rounds);
}
BENCHMARK(BM_ResultTransferOf2000Points)->Iterations(200)->Unit(benchmark::kMillisecond);

// Dialogs that never open: picking a folder always declines, and picking a save file returns
// whatever name holds.
class NoDialogs final : public IFolderPicker, public ISaveFileDialog {
public:
    std::optional<QString> PickFolder(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> PickSaveFileName(const QString&, const QString&, const QString&, const QString&) override
    {
        return name;
    }
    QString name;
};

// Counts the progress updates of a long operation and the longest time
// between two of them.
class CountedProgress final : public IProgressDisplay {
public:
    // The first update after a start or after HideProgress only starts the clock. Each later one
    // measures the gap since the previous one, so idle time between two operations is not counted.
    bool ShowProgress(const QString&, int, int) override
    {
        if (FSince.isValid())
            LongestBetweenMs = std::max(LongestBetweenMs, double(FSince.nsecsElapsed()) / 1e6);
        FSince.start();
        ++Updates;
        return true;
    }
    void HideProgress() override { FSince.invalidate(); }
    int Updates = 0;
    double LongestBetweenMs = 0;

private:
    QElapsedTimer FSince;
};

using qlx::bench::ResidentMegabytes;

void BM_ExperimentLogOf2000Points(benchmark::State& state)
{
    QTemporaryDir root;
    qlx::test::RecordingMessagePresenter messages;
    NoDialogs dialogs;
    // A fixed clock that the logger reads through the lambda. It moves on one second per
    // iteration, so each log gets a later time than the last.
    QDateTime now(QDate(2024, 1, 31), QTime(14, 23, 5));
    CountedProgress progress;
    TExperimentLogging logging(messages, dialogs, dialogs, progress, [&] { return now; });
    TQLXStudioSettings settings;
    settings.SetLoggingDirectory(root.path());
    TQLXMeasurementConfiguration configuration;
    configuration.MeasurementEvaluation().SetName(QStringLiteral("Apple"));
    TQLXMeasurementSeries series;
    series.push_back(evaluatedFruit());
    series.push_back(evaluatedFruit());
    QString folder = root.path() + u'/';
    for (auto _ : state) {
        // Logs the two-measurement series into the temporary root on each iteration.
        logging.LogExperiment(series, configuration, settings, std::nullopt, folder);
        now = now.addSecs(1);
    }
    // Any message the logger showed means it failed, and the first one's text becomes the skip
    // reason.
    if (messages.count() > 0)
        state.SkipWithError(messages.shown().front().text.toUtf8().constData());
}
BENCHMARK(BM_ExperimentLogOf2000Points)->Unit(benchmark::kMillisecond);

// The summary export of state.range(0) fruits of 2000 points sharing one
// curve: the whole wait, the progress updates and the longest time between
// two, and how much the resident memory grew on the way (the text of the
// whole file is never held).
void BM_SummaryExportOf2000PointFruits(benchmark::State& state)
{
    QTemporaryDir root;
    TQLXMeasurementSeries series;
    // Every measurement in the series is built from this same curve reference.
    const TDataPointsRef curve = fruitCurve();
    for (int i = 0; i < state.range(0); ++i)
        series.push_back(std::make_unique<TQLXMeasurement>(curve));
    qlx::test::RecordingMessagePresenter messages;
    NoDialogs dialogs;
    // The save dialog answers with this path, whose size is later reported as file_MB.
    dialogs.name = root.path() + QStringLiteral("/summary.csv");
    CountedProgress progress;
    TExperimentLogging logging(messages, dialogs, dialogs, progress);
    double growth = 0;
    for (auto _ : state) {
        const double before = ResidentMegabytes();
        double peak = before;
        QTimer sample;
        // The timer can fire only while the export lets Qt events run. If it does not, peak stays
        // at before and growth reads 0.
        QObject::connect(&sample, &QTimer::timeout, [&] { peak = std::max(peak, ResidentMegabytes()); });
        sample.start(20);
        logging.ExportSummaryData(series, root.path());
        // Keeps the largest growth over the iterations; there is one iteration per argument here.
        growth = std::max(growth, peak - before);
    }
    state.counters["progress_updates"] = progress.Updates;
    state.counters["longest_between_progress_ms"] = progress.LongestBetweenMs;
    state.counters["resident_growth_MB"] = growth;
    // File size in MiB: 2097152 bytes give 2.
    state.counters["file_MB"] = double(QFileInfo(dialogs.name).size()) / (1024.0 * 1024.0);
    if (messages.count() > 0)
        state.SkipWithError(messages.shown().front().text.toUtf8().constData());
}
// 100, 1000 and 10000 fruits, one iteration each.
BENCHMARK(BM_SummaryExportOf2000PointFruits)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // Qt sees only the program name and every flag goes to benchmark::Initialize. qtArgc lives in
    // main, so it lasts as long as app, which keeps a reference to it.
    int qtArgc = 1;
    QCoreApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
