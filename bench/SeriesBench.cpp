// What the user waits for with a whole series: the statistics after each
// fruit (1000 fruits, three evaluations), a stored series read back and
// evaluated again (100 logs of 2000 points, the files in the page cache), and
// the PDF report of 100 fruits; and what keeping each fruit of a series in
// the history costs the window's thread.

#include "bench/FruitCurve.h"
#include "studio/app/ExperimentLogFiles.h"
#include "studio/app/ExperimentLogReader.h"
#include "studio/app/HistoryKeeper.h"
#include "studio/app/SeriesReport.h"
#include "studio/app/SeriesStatistics.h"
#include "studio/model/UQLXMaxForceMeasurementEvaluation.h"
#include "studio/model/UQLXMeasurement.h"
#include "studio/model/UQLXMeasurementConfiguration.h"
#include "studio/model/UQLXMeasurementSlopeToMaxEvaluation.h"
#include "studio/model/UQLXMeasurementTotalSlopeEvaluation.h"
#include "studio/store/LocalHistoryStore.h"
#include "studio/ui/SeriesReportPdf.h"
#include "tests/support/RecordingMessagePresenter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace qlx::studio;
using qlx::bench::fruitCurve;

// The three built-in evaluations, as a configuration holds them.
TQLXMeasurementConfiguration Configuration()
{
    TQLXMeasurementConfiguration configuration;
    TQLXMeasurementEvaluationConfiguration& evaluation = configuration.MeasurementEvaluation();
    evaluation.SetName(QStringLiteral("Apple"));
    evaluation.SetDisplacementResolution(dr001);
    evaluation.Evaluations() = {std::make_shared<TQLXMaxForceMeasurementEvaluation>(),
                                std::make_shared<TQLXMeasurementSlopeToMaxEvaluation>(),
                                std::make_shared<TQLXMeasurementTotalSlopeEvaluation>()};
    return configuration;
}

// A measurement of the curve with the configuration's evaluations run on it.
std::unique_ptr<TQLXMeasurement> Evaluated(const TQLXMeasurementConfiguration& AConfiguration, TDataPointsRef ACurve)
{
    auto measurement = std::make_unique<TQLXMeasurement>(std::move(ACurve));
    for (const auto& evaluation : AConfiguration.MeasurementEvaluation().Evaluations())
        measurement->AddEvaluation(evaluation->Clone());
    return measurement;
}

// Fruit k: the benchmark curve, its force scaled so that values differ.
std::unique_ptr<TQLXMeasurement> Fruit(const TQLXMeasurementConfiguration& AConfiguration, int k,
                                       TDataPointsRef ACurve = fruitCurve())
{
    auto points = std::make_shared<TDataPoints>(*ACurve);
    for (TDataPoint& point : *points)
        point.Force *= 1.0f + 0.001f * float(k % 97);
    return Evaluated(AConfiguration, std::move(points));
}

void BM_StatisticsOf1000FruitsWith3Evaluations(benchmark::State& state)
{
    const TQLXMeasurementConfiguration configuration = Configuration();
    const TDataPointsRef curve = fruitCurve();
    TQLXMeasurementSeries series;
    for (int k = 0; k < 1000; ++k)
        series.push_back(Fruit(configuration, k, curve));
    for (auto _ : state)
        benchmark::DoNotOptimize(SeriesStatistics(series, configuration.MeasurementEvaluation()));
}
BENCHMARK(BM_StatisticsOf1000FruitsWith3Evaluations)->Unit(benchmark::kMicrosecond);

void BM_ReanalysisOf100LogsOf2000Points(benchmark::State& state)
{
    const TQLXMeasurementConfiguration configuration = Configuration();
    QTemporaryDir folder;
    const QDateTime start(QDate(2024, 1, 31), QTime(14, 23, 5));
    for (int k = 0; k < 100; ++k)
        WriteExperimentLog(ExperimentLogFileName(folder.path() + u'/', start.addSecs(k), QStringLiteral("Apple")),
                           Fruit(configuration, k)->GetProtocol());
    for (auto _ : state) {
        // As the main window does it: list, read, evaluate with the active configuration.
        std::optional<TStoredSeries> stored = ReadExperimentLogs(ExperimentLogsInFolder(folder.path()));
        TQLXMeasurementSeries series;
        for (TDataPoints& curve : stored->Curves)
            series.push_back(Evaluated(configuration, std::make_shared<const TDataPoints>(std::move(curve))));
        if (series.size() != 100 || !stored->Failures.isEmpty())
            state.SkipWithError("the logs were not read back");
    }
}
BENCHMARK(BM_ReanalysisOf100LogsOf2000Points)->Unit(benchmark::kMillisecond);

// The report of state.range(0) fruits: the whole wait, content included.
void BM_ReportOfFruits(benchmark::State& state)
{
    const TQLXMeasurementConfiguration configuration = Configuration();
    const TDataPointsRef curve = fruitCurve();
    TQLXMeasurementSeries series;
    for (int k = 0; k < state.range(0); ++k)
        series.push_back(Fruit(configuration, k, curve));
    QTemporaryDir folder;
    for (auto _ : state) {
        // The content is made after the save dialog, so it counts.
        const TSeriesReportContent content = SeriesReportContent(
            series, configuration,
            {QDateTime::currentDateTime(), TLumoraParameters{.DeliveryCode = "D17", .TimeCode = "08:15"}, QString()});
        WriteSeriesReportPdf(folder.filePath(QStringLiteral("report.pdf")), content);
    }
}
BENCHMARK(BM_ReportOfFruits)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Series of 20 fruits of 2000 points kept as they are measured: the time the
// window's thread spends handing each fruit over (the records made, the
// curve copied, the call queued), while the writer writes the fruit before
// on its own thread. Reported per fruit, with the longest hand-over.
void BM_KeepingEachFruitOfASeriesOnTheWindowsThread(benchmark::State& state)
{
    const TQLXMeasurementConfiguration configuration = Configuration();
    QTemporaryDir folder;
    TLocalHistoryStore store(folder.filePath(HistoryFileName));
    store.Start();
    qlx::test::RecordingMessagePresenter messages;
    THistoryKeeper keeper(messages, LocalHistoryStation());
    keeper.SetStore(&store);
    int kept = 0;
    QObject::connect(&store, &IHistoryStore::MeasurementKept, [&kept] { ++kept; });
    double longestMs = 0;
    int handedOver = 0;
    for (auto _ : state) {
        TQLXMeasurementSeries series;
        double handOverNs = 0;
        for (int k = 0; k < 20; ++k) {
            series.push_back(Fruit(configuration, k));
            QElapsedTimer clock;
            clock.start();
            keeper.KeepMeasurement(series, configuration, std::nullopt, {}, QDateTime::currentDateTime());
            const double ns = double(clock.nsecsElapsed());
            handOverNs += ns;
            longestMs = std::max(longestMs, ns / 1e6);
            ++handedOver;
            // The next fruit takes seconds on the instrument: the writer is done by then.
            while (kept < handedOver)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        keeper.EndSeries();
        state.SetIterationTime(handOverNs / 20 / 1e9);
    }
    state.counters["longest_ms"] = longestMs;
    store.Stop();
}
BENCHMARK(BM_KeepingEachFruitOfASeriesOnTheWindowsThread)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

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
