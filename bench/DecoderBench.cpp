// A complete 4000-sample reading as the serial port delivers it, in bursts of
// 1 to 64 bytes, until the curve is ready.
#include "driver/protocol/LiveCurve.h"
#include "driver/protocol/TQLX32.h"
#include "driver/state/TForm2.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

namespace {

// Counts every call of the global operator new below, across the whole process, including calls
// made by Qt and the benchmark library.
std::atomic<long> allocations{0};

} // namespace

// Replaces the global operator new so each allocation is counted. A zero size asks malloc for one
// byte so a distinct pointer is still returned, and a failed malloc throws bad_alloc.
void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// The deletes use free because the memory came from malloc in the operator new above.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {
using namespace qlx::driver;

// A serial link that gives the driver only the bytes placed in input, from pos onward. Opening
// always succeeds and writes go nowhere.
class BurstLink final : public ISerialLink {
public:
    QByteArray input;
    qsizetype pos = 0;
    QStringList systemPorts() const override { return {"ttyBENCH"}; }
    bool open(const QString&) override { return true; }
    void close() override {}
    bool isOpen() const override { return true; }
    void write(const QByteArray&) override {}
    qint64 read(char* data, qint64 maxSize) override
    {
        // Copies at most what remains: with 10 bytes in input, pos 6 and maxSize 64, it copies 4
        // and returns 4. Once everything is read it returns 0.
        const qint64 n = std::min<qint64>(maxSize, input.size() - pos);
        std::memcpy(data, input.constData() + pos, std::size_t(n));
        pos += n;
        return n;
    }
    void discardInput() override {}
};

// An HID link with no device, so only the serial link carries data.
class NoHid final : public IHidLink {
public:
    bool findInstrument() override { return false; }
    bool hasDevice() const override { return false; }
    HidCapabilities capabilities() const override { return {}; }
    void sendString(const QByteArray&) override {}
    void close() override {}
};

QByteArray readingBytes()
{
    // The fixed seed 7 gives the same reading on every run. It holds a leading i#, then for each
    // sample a force from 1000 to 9999 and i times 5 ending in l#, P@# after samples 0, 200, 400
    // and so on, and 40S# at the end.
    QByteArray bytes = "i#";
    QRandomGenerator rng(7);
    for (int i = 0; i < TQLX32::MaxSamples; ++i) {
        const int force = 1000 + int(rng.bounded(9000));
        bytes += QByteArray::number(force) + ',' + QByteArray::number(i * 5) + "l#";
        if (i % 200 == 0)
            bytes += "P@#";
    }
    bytes += "40S#";
    return bytes;
}

std::vector<int> burstSizes(qsizetype total)
{
    std::vector<int> sizes;
    QRandomGenerator rng(11);
    // Draws sizes of 1 to 64 with seed 11 until their sum reaches total, so the last burst may
    // reach past the end; burst clamps it.
    for (qsizetype done = 0; done < total;) {
        const int n = 1 + int(rng.bounded(64));
        sizes.push_back(n);
        done += n;
    }
    return sizes;
}

struct Rig {
    TForm2 graph;
    BurstLink* link = nullptr;
    std::unique_ptr<TQLX32> qlx;
    Rig()
    {
        // The raw pointer is taken before ownership moves into the driver, which then keeps the
        // link alive as long as the Rig.
        auto l = std::make_unique<BurstLink>();
        link = l.get();
        qlx = std::make_unique<TQLX32>(QString(), &graph, Transports{std::move(l), std::make_unique<NoHid>()});
        qlx->Start();
        qlx->Settings.stepRatio = 2000;
        qlx->Settings.firmnessRatio = 1000;
    }
    // Hands the next `n` bytes to the port and lets the driver read them.
    void burst(int n)
    {
        link->input.truncate(0);
        link->pos = 0;
        // Only bytes not yet handed out are copied: at offset 100 of a 110-byte source, a burst of
        // 64 appends 10.
        link->input.append(source->constData() + offset, std::min<qsizetype>(n, source->size() - offset));
        offset += link->input.size();
        link->onReadyRead();
    }
    const QByteArray* source = nullptr;
    qsizetype offset = 0;
};

void BM_DecodeReading(benchmark::State& state)
{
    const QByteArray bytes = readingBytes();
    const std::vector<int> bursts = burstSizes(bytes.size());
    Rig rig;
    rig.source = &bytes;
    // Reserved above the largest burst of 64 bytes.
    rig.link->input.reserve(128);
    long allocated = 0;
    double lastByteToReady = 0.0;
    for (auto _ : state) {
        rig.offset = 0;
        // Cleared so that each iteration has to set the flag again from its own bytes.
        rig.qlx->Status.FFirmnessReady = false;
        const long before = allocations.load();
        // The bursts before the last are outside the stopwatch, so last_burst_to_ready_us covers
        // only the final burst, which carries the end of the reading.
        for (std::size_t b = 0; b + 1 < bursts.size(); ++b)
            rig.burst(bursts[b]);
        const auto start = std::chrono::steady_clock::now();
        rig.burst(bursts.back());
        lastByteToReady += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        // Allocations are counted across every burst of the iteration, not only the timed one.
        allocated += allocations.load() - before;
        if (!rig.qlx->Status.FFirmnessReady)
            state.SkipWithError("the curve did not become ready");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
    state.counters["allocs_per_sample"] =
        double(allocated) / double(state.iterations()) / TQLX32::MaxSamples;
    state.counters["last_burst_to_ready_us"] = lastByteToReady / double(state.iterations());
    state.counters["line_time_s"] = double(bytes.size()) * 10.0 / 9600.0; // 10 bits a byte at 9600 baud
}
BENCHMARK(BM_DecodeReading)->Unit(benchmark::kMillisecond);

// The end of reading alone: 4000 samples stored, the "S" reply arrives.
void BM_EndOfReading(benchmark::State& state)
{
    // Drops the trailing 4 bytes, 40S#, so the samples arrive in the untimed part and only the end
    // reply is timed.
    const QByteArray samples = readingBytes().chopped(4);
    const QByteArray end = "40S#";
    Rig rig;
    for (auto _ : state) {
        state.PauseTiming();
        rig.source = &samples;
        rig.offset = 0;
        rig.burst(int(samples.size()));
        rig.source = &end;
        rig.offset = 0;
        state.ResumeTiming();
        rig.burst(int(end.size()));
    }
}
BENCHMARK(BM_EndOfReading)->Unit(benchmark::kMicrosecond);

// The running curve of a full reading (4000 samples) copied by a reader in
// one call: what each call of QLXGetLiveSamples holds the lock for.
void BM_RunningCurveCopy(benchmark::State& state)
{
    qlx::driver::LiveCurve live;
    // Fills the curve to its capacity so each copy moves a whole reading.
    live.begin();
    for (int i = 0; i < qlx::driver::LiveCurve::Capacity; ++i)
        live.append(0.01f * float(i), 0.002f * float(i));
    std::vector<float> d(qlx::driver::LiveCurve::Capacity), f(qlx::driver::LiveCurve::Capacity);
    for (auto _ : state)
        benchmark::DoNotOptimize(live.copy(1, 0, d.data(), f.data(), qlx::driver::LiveCurve::Capacity));
}
BENCHMARK(BM_RunningCurveCopy)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // The application object exists before any Rig builds a driver and lasts for the whole run.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
