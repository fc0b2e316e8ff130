// What a technician waits for when the instrument comes back: from qlx-sim
// started again on the same link path (the adapter plugged in again) to
// status bits 3 (link) and 7 (settings read) seen by a client polling the C
// API, over 10 reconnections. The settings read's own wire time, from the
// first query the instrument received to its version reply, is reported
// beside it; the rest is the search's wait (once a second), the login and
// the driver's own steps.
#include "qlx_dll.h"
#include "tests/tools/qlx-sim/SimProcess.h"
#include "tests/tools/qlx-sim/SimTranscript.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using qlx::test::SimProcess;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool pollUntil(int bit, int value, std::chrono::seconds limit)
{
    const auto deadline = Clock::now() + limit;
    while (QLXBitStatus(bit) != value) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return true;
}

// Milliseconds from the first "?E" the instrument received to its version
// reply going out, from its transcript ("<seconds> in  <bytes>", "<seconds> out <bytes>").
double settingsReadWireMs(const QString& transcript)
{
    QFile file(transcript);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    double first = -1;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        const double at = line.trimmed().split(' ').constFirst().toDouble() * 1000.0;
        if (first < 0 && line.contains(" in  ") && line.contains("?E"))
            first = at;
        if (first >= 0 && line.contains(" out ") && line.contains("V?#"))
            return at - first;
    }
    return -1;
}

void BM_BackOnTheLineToSettingsRead(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString link = folder.filePath("ttyQLX");
    const auto transcript = [&](int run) { return folder.filePath(QStringLiteral("transcript-%1.txt").arg(run)); };
    SimProcess sim;
    if (!sim.start({"--link", link, "--transcript", transcript(0)})) {
        state.SkipWithError("qlx-sim did not start");
        return;
    }
    qlx::test::writeDriverRecord(folder.filePath("QLX_DLL.CFG"), link);
    qputenv("QLX_SERIAL_PORTS", link.toLocal8Bit());
    qputenv("QLX_MESSAGE_LOG", folder.filePath("messages.jsonl").toLocal8Bit());
    QLXInit2(folder.path().toLocal8Bit().constData());
    if (!pollUntil(7, 1, std::chrono::seconds(20))) {
        state.SkipWithError("the instrument did not respond");
        return;
    }

    const int reconnections = int(state.range(0));
    std::vector<double> totalMs, wireMs;
    for (auto _ : state) {
        for (int run = 1; run <= reconnections; ++run) {
            sim.kill(); // unplugged: the device and its name go
            sim.waitForExit(5000);
            QFile::remove(link);
            if (!pollUntil(3, 0, std::chrono::seconds(10))) {
                state.SkipWithError("the loss was not seen");
                return;
            }
            if (!sim.start({"--link", link, "--transcript", transcript(run)})) {
                state.SkipWithError("qlx-sim did not start again");
                return;
            }
            const auto back = Clock::now();
            if (!pollUntil(3, 1, std::chrono::seconds(10)) || !pollUntil(7, 1, std::chrono::seconds(20))) {
                state.SkipWithError("not found again");
                return;
            }
            totalMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - back).count());
            wireMs.push_back(settingsReadWireMs(transcript(run)));
        }
    }
    QLXQuit();
    state.counters["reconnections"] = double(totalMs.size());
    state.counters["median_ms"] = median(totalMs);
    state.counters["max_ms"] = *std::max_element(totalMs.begin(), totalMs.end());
    state.counters["wire_median_ms"] = median(wireMs);
    std::vector<double> beyondWire;
    for (std::size_t i = 0; i < totalMs.size(); ++i)
        beyondWire.push_back(totalMs[i] - wireMs[i]);
    state.counters["beyond_wire_median_ms"] = median(beyondWire);
    state.counters["beyond_wire_max_ms"] = *std::max_element(beyondWire.begin(), beyondWire.end());
}
BENCHMARK(BM_BackOnTheLineToSettingsRead)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
