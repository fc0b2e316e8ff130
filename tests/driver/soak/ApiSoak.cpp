// qlx-api-soak: readings through the C API against qlx-sim at full speed,
// with faults drawn at random, for as long as asked. Each reading must be
// delivered with a curve or reported (a message, or status bit 3 for a lost
// line) within a minute; every exported value must be finite; after the warm-up
// the resident memory may grow by less than 2 MB; no exported call but
// QLXInit2 and QLXQuit may work for 100 ms or more, apart from one stray call
// (see MaxCallMs).
//
//   qlx-api-soak [--readings N] [--seed S] [--curve FILE]
//
// Faults per run of the instrument (5 to 40 readings): garbage, split and
// joined messages, each with a chance of 1 in 3; one of busy, bottom limit,
// overload, too many samples, no trigger or an overlong message on the
// first reading, with a chance of 1 in 2; a lost line after a random reading
// with a chance of 1 in 6.

#include "driver/api/qlx_dll.h"
#include "tests/driver/soak/SimLauncher.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ctime>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A reading of 4500 samples cut into bursts of a few bytes takes the
// instrument about 15 s; a reading without any outcome for a minute hangs.
constexpr auto ReadingTimeout = 60s;
constexpr double AllowedGrowthKb = 2048;
constexpr double MaxCallMs = 100; // of work in one exported call (QLXInit and QLXQuit aside)
// The calling thread's CPU clock also counts what a shared virtual machine
// spends elsewhere while the thread runs (interrupts, a stolen core): a single
// call of 135 ms was seen on a machine busy with two builds. Work that an
// input really causes comes back with every reading that carries it, so one
// stray call over the limit is forgiven; two are not, nor one over 500 ms.
constexpr int ForgivenSlowCalls = 1;
constexpr double MaxStrayCallMs = 500;

struct Tally {
    int delivered = 0, reported = 0, linkLost = 0;
    int nonFinite = 0;
    // The longest exported call: on the clock, and in time the calling
    // thread worked (on a loaded machine the first includes waiting for a core).
    double slowestCallMs = 0, slowestCallCpuMs = 0;
    const char* slowestCall = "none"; // the one that worked longest
    int slowCalls = 0; // calls that worked MaxCallMs or more
};
Tally tally;

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Runs one exported call and keeps the longest time any call took.
template <typename Call>
auto timed(const char* name, Call call)
{
    const auto start = Clock::now();
    const double cpuStart = threadCpuMs();
    auto result = call();
    const double cpuMs = threadCpuMs() - cpuStart;
    if (cpuMs >= MaxCallMs) {
        ++tally.slowCalls;
        std::fprintf(stderr, "%s worked %.1f ms\n", name, cpuMs);
    }
    if (cpuMs > tally.slowestCallCpuMs) {
        tally.slowestCallCpuMs = cpuMs;
        tally.slowestCall = name;
    }
    tally.slowestCallMs = std::max(
        tally.slowestCallMs, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    return result;
}

int bit(int number)
{
    return timed("QLXBitStatus", [number] { return QLXBitStatus(number); });
}

long residentKb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Counts the lines the driver appends to its message log.
class MessageLog {
public:
    explicit MessageLog(std::string path) : path_(std::move(path)) {}
    int count()
    {
        std::ifstream file(path_, std::ios::binary);
        file.seekg(offset_);
        char c = 0;
        while (file.get(c)) {
            ++offset_;
            lines_ += c == '\n';
        }
        return lines_;
    }

private:
    std::string path_;
    std::streamoff offset_ = 0;
    int lines_ = 0;
};

void expectFinite(float value)
{
    if (!std::isfinite(value))
        ++tally.nonFinite;
}

void fetchCurve()
{
    expectFinite(timed("QLXReadLastFirmness", [] { return QLXReadLastFirmness(); }));
    expectFinite(timed("QLXReadEnergy", [] { return QLXReadEnergy(); }));
    const int32_t rows = timed("QLXGetCoordCnt", [] { return QLXGetCoordCnt(1); });
    std::vector<float> x(std::size_t(std::max(rows, 0)) + 1), y(x.size());
    timed("QLXGetGraphCoord", [&] { return QLXGetGraphCoord(x.data(), y.data(), int32_t(x.size())); });
    for (std::size_t i = 0; i + 1 < x.size(); ++i) {
        expectFinite(x[i]);
        expectFinite(y[i]);
    }
    expectFinite(timed("QLXReadMaxFirmness", [] { return QLXReadMaxFirmness(); }));
    expectFinite(timed("QLXMaxFirmnessPoint", [] { return QLXMaxFirmnessPoint(); }));
    if (bit(2) == 1)
        expectFinite(timed("QLXReadSize", [] { return QLXReadSize(); }));
    if (bit(8) == 1)
        expectFinite(timed("QLXReadMass", [] { return QLXReadMass(); }));
}

enum class Outcome { Delivered, Reported, LinkLost, Hung };

// Waits for the condition while letting the driver work; false on time-out.
template <typename Condition>
bool waitFor(Condition condition, Clock::duration limit)
{
    const auto deadline = Clock::now() + limit;
    while (!condition()) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

Outcome oneReading(MessageLog& messages)
{
    const int before = messages.count();
    timed("QLXDoFirmnessReading", [] { QLXDoFirmnessReading(); return 0; });
    Outcome outcome = Outcome::Hung;
    waitFor([&] {
        if (bit(1) == 1)
            outcome = Outcome::Delivered;
        else if (bit(3) != 1)
            outcome = Outcome::LinkLost;
        else if (messages.count() > before)
            outcome = Outcome::Reported;
        return outcome != Outcome::Hung;
    }, ReadingTimeout);
    // A message may come before the curve (a bottom limit re-arms, an
    // overload goes on): give it the time the instrument needs to finish.
    if (outcome == Outcome::Reported && waitFor([] { return bit(1) == 1; }, 1500ms))
        outcome = Outcome::Delivered;
    if (outcome == Outcome::Delivered)
        fetchCurve();
    return outcome;
}

std::vector<std::string> drawFaults(std::mt19937& random, int readings)
{
    std::vector<std::string> options;
    std::bernoulli_distribution third(1.0 / 3), half(0.5), sixth(1.0 / 6);
    for (const char* line : {"garbage", "split", "coalesce"})
        if (third(random))
            options.insert(options.end(), {"--fault", line});
    const char* first[] = {"busy=1", "bottom-limit", "overload", "too-many-samples", "no-trigger", "overlong"};
    if (half(random))
        options.insert(options.end(), {"--fault", first[std::uniform_int_distribution<int>(0, 5)(random)]});
    if (sixth(random))
        options.insert(options.end(),
                       {"--fault", "lose-line=" + std::to_string(std::uniform_int_distribution<int>(1, readings)(random))});
    return options;
}

void writeRecord(const std::string& folder, const std::string& port)
{
    std::string record(1080, '\0');
    record[12] = 3;
    record.replace(478, port.size(), port);
    std::ofstream(folder + "/QLX_DLL.CFG", std::ios::binary) << record;
}

} // namespace

int main(int argc, char** argv)
{
    int readings = 2000;
    unsigned seed = std::random_device{}();
    std::string curvePath;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--readings")
            readings = std::atoi(argv[i + 1]);
        else if (option == "--seed")
            seed = unsigned(std::strtoul(argv[i + 1], nullptr, 10));
        else if (option == "--curve")
            curvePath = argv[i + 1];
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    char folderTemplate[] = "/tmp/qlx-soak-XXXXXX";
    const std::string work = ::mkdtemp(folderTemplate);
    const std::string logPath = work + "/messages.jsonl";
    setenv("QLX_MESSAGE_LOG", logPath.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("XDG_RUNTIME_DIR", work.c_str(), 0);
    std::printf("qlx-api-soak: %d readings, seed %u, folder %s\n", readings, seed, work.c_str());

    std::mt19937 random(seed);
    MessageLog messages(logPath);
    const int warmUp = std::max(50, readings / 10);
    const int every = std::max(1, readings / 20);
    long baselineKb = 0, lastKb = 0;
    std::vector<std::pair<int, long>> curve;
    int done = 0, runs = 0;
    bool hung = false;
    while (done < readings && !hung) {
        const int runLength = std::uniform_int_distribution<int>(5, 40)(random);
        // The transcript of the latest run stays for a look when the run fails.
        std::vector<std::string> options{"--seed", std::to_string(random() % 100000), "--start-delay", "5",
                                         "--transcript", work + "/transcript.txt"};
        const std::vector<std::string> faults = drawFaults(random, runLength);
        options.insert(options.end(), faults.begin(), faults.end());
        qlx::soak::SimLauncher sim(QLX_SIM_PATH, options);
        if (sim.ptyPath().empty()) {
            std::fprintf(stderr, "qlx-api-soak: qlx-sim did not start\n");
            return 1;
        }
        ++runs;
        std::fprintf(stderr, "run %d:", runs);
        for (const std::string& option : faults)
            std::fprintf(stderr, " %s", option.c_str());
        std::fprintf(stderr, "\n");
        setenv("QLX_SERIAL_PORTS", sim.ptyPath().c_str(), 1);
        writeRecord(work, sim.ptyPath());
        QLXInit2(work.c_str());
        if (!waitFor([] { return bit(7) == 1; }, ReadingTimeout)) {
            std::fprintf(stderr, "qlx-api-soak: run %d: the settings read did not end\n", runs);
            hung = true;
        }
        for (int i = 0; i < runLength && done < readings && !hung; ++i) {
            const Outcome outcome = oneReading(messages);
            ++done;
            switch (outcome) {
            case Outcome::Delivered: ++tally.delivered; break;
            case Outcome::Reported: ++tally.reported; break;
            case Outcome::LinkLost: ++tally.linkLost; break;
            case Outcome::Hung:
                std::fprintf(stderr, "qlx-api-soak: reading %d neither came nor was reported\n", done);
                hung = true;
                break;
            }
            lastKb = residentKb();
            if (done == warmUp)
                baselineKb = lastKb;
            if (done % every == 0 || done == readings)
                curve.emplace_back(done, lastKb);
            if (outcome == Outcome::LinkLost)
                break;
        }
        QLXQuit();
    }

    std::printf("readings %d in %d runs of the instrument: delivered %d, reported by a message %d, "
                "lost line (status bit 3) %d\n",
                done, runs, tally.delivered, tally.reported, tally.linkLost);
    std::printf("slowest exported call %.1f ms on the clock; most work in one call %.1f ms (%s), calls of "
                "%.0f ms of work or more: %d; values not finite: %d\n",
                tally.slowestCallMs, tally.slowestCallCpuMs, tally.slowestCall, MaxCallMs, tally.slowCalls,
                tally.nonFinite);
    std::printf("resident memory (kB) after each %d readings:\n", every);
    std::FILE* curveFile = curvePath.empty() ? nullptr : std::fopen(curvePath.c_str(), "w");
    if (curveFile)
        std::fprintf(curveFile, "reading,resident_kb\n");
    for (const auto& [reading, kb] : curve) {
        std::printf("  %5d %8ld\n", reading, kb);
        if (curveFile)
            std::fprintf(curveFile, "%d,%ld\n", reading, kb);
    }
    if (curveFile)
        std::fclose(curveFile);
    const long growthKb = done > warmUp ? lastKb - baselineKb : 0;
    std::printf("growth after the warm-up of %d readings: %ld kB (allowed < %.0f kB)\n", warmUp, growthKb,
                AllowedGrowthKb);
    const bool passed = !hung && tally.nonFinite == 0 && done == readings && growthKb < AllowedGrowthKb
        && tally.slowCalls <= ForgivenSlowCalls && tally.slowestCallCpuMs < MaxStrayCallMs;
    std::printf("%s\n", passed ? "PASSED" : "FAILED");
    if (passed)
        std::filesystem::remove_all(work);
    else
        std::printf("the driver's messages and the last run's transcript are in %s\n", work.c_str());
    return passed ? 0 : 1;
}
