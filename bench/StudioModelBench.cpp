// The measurement model: what the user waits for after each fruit (running
// the evaluations, the protocol text) and at start-up (loading the
// configuration folder).

#include "bench/FruitCurve.h"
#include "studio/model/UClassRegister.h"
#include "studio/model/UQLXMaxForceMeasurementEvaluation.h"
#include "studio/model/UQLXMeasurement.h"
#include "studio/model/UQLXMeasurementConfigurations.h"
#include "studio/model/UQLXMeasurementSlopeToMaxEvaluation.h"
#include "studio/model/UQLXMeasurementTotalSlopeEvaluation.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace qlx::studio;
using qlx::bench::fruitCurve;

// The three evaluations are constructed inside the loop, so their construction is timed along with
// each DoEvaluation on the shared curve.
void BM_BuiltInEvaluations(benchmark::State& state)
{
    const TDataPointsRef curve = fruitCurve();
    for (auto _ : state) {
        TQLXMaxForceMeasurementEvaluation maxForce;
        TQLXMeasurementSlopeToMaxEvaluation slopeToMax;
        TQLXMeasurementTotalSlopeEvaluation totalSlope;
        maxForce.DoEvaluation(curve);
        slopeToMax.DoEvaluation(curve);
        totalSlope.DoEvaluation(curve);
        // Reading the first value of the last evaluation keeps the results in use so the work is
        // not optimized away; it expects GetValues to be non-empty after DoEvaluation.
        benchmark::DoNotOptimize(totalSlope.GetValues()[0].Value.Number());
    }
}
BENCHMARK(BM_BuiltInEvaluations)->Unit(benchmark::kMicrosecond);

void BM_GetProtocol(benchmark::State& state)
{
    // The measurement and its three evaluations are built once, outside the loop, so only
    // GetProtocol is timed.
    TQLXMeasurement measurement(fruitCurve());
    measurement.AddEvaluation(std::make_shared<TQLXMaxForceMeasurementEvaluation>());
    measurement.AddEvaluation(std::make_shared<TQLXMeasurementSlopeToMaxEvaluation>());
    measurement.AddEvaluation(std::make_shared<TQLXMeasurementTotalSlopeEvaluation>());
    for (auto _ : state)
        benchmark::DoNotOptimize(measurement.GetProtocol().size());
}
BENCHMARK(BM_GetProtocol)->Unit(benchmark::kMicrosecond);

void BM_GetDataPointsAsString(benchmark::State& state)
{
    // No evaluations are attached here, so only the data points' text is timed.
    TQLXMeasurement measurement(fruitCurve());
    for (auto _ : state)
        benchmark::DoNotOptimize(measurement.GetDataPointsAsString().size());
}
BENCHMARK(BM_GetDataPointsAsString)->Unit(benchmark::kMicrosecond);

void BM_LoadFromDirectory(benchmark::State& state)
{
    // The configurations are loaded through this register, which is filled with the built-in
    // evaluations first.
    TClassRegister classRegister;
    RegisterBuiltInEvaluations(classRegister);
    QTemporaryDir dir;
    // Writes state.range(0) configurations (1000 by the registration below), each with a two-line
    // comment and all three evaluations, before any timing starts.
    for (int i = 0; i < state.range(0); ++i) {
        TQLXMeasurementConfiguration configuration;
        configuration.MeasurementEvaluation().SetName(QStringLiteral("Configuration %1").arg(i));
        configuration.MeasurementEvaluation().SetComment(QStringLiteral("Apples of orchard %1\nsecond line").arg(i));
        configuration.MeasurementEvaluation().Evaluations() = {
            std::make_shared<TQLXMaxForceMeasurementEvaluation>(), std::make_shared<TQLXMeasurementSlopeToMaxEvaluation>(),
            std::make_shared<TQLXMeasurementTotalSlopeEvaluation>()};
        configuration.WriteToFolder(dir.path());
    }
    TQLXMeasurementConfigurations configurations(classRegister);
    for (auto _ : state) {
        // The same object reloads the whole folder each iteration; the path is passed with a
        // trailing slash.
        configurations.LoadFromDirectory(dir.path() + u'/');
        benchmark::DoNotOptimize(configurations.Count());
    }
    // After the last load, the count must equal the number written; any other count marks the run
    // as failed.
    if (configurations.Count() != state.range(0))
        state.SkipWithError("not every configuration loaded");
}
BENCHMARK(BM_LoadFromDirectory)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
