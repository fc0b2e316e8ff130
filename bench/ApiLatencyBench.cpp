// From the moment the virtual instrument has written the end-of-reading
// reply to the moment a client polling the C API sees status bit 1, over
// 200 readings. The client runs no Qt event loop of its own, as a plain C
// program would not.
#include "qlx_dll.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Starts the simulator as a child process and takes its pseudo-terminal path from the first line
// the child prints. If the pipe cannot be made, pid stays -1 and pty stays empty, and the
// destructor then does nothing.
struct Simulator {
    pid_t pid = -1;
    std::string pty;

    Simulator(const std::string& transcript)
    {
        int out[2];
        if (pipe(out) != 0)
            return;
        pid = fork();
        if (pid == 0) {
            // The child's standard output becomes the pipe's write end, so the first line the
            // simulator prints reaches the parent.
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            execl(QLX_SIM_PATH, QLX_SIM_PATH, "--transcript", transcript.c_str(), "--start-delay", "5",
                  static_cast<char*>(nullptr));
            // Reached only if execl fails. The child exits without printing, the parent reads end
            // of file, pty stays empty and the benchmark skips.
            _exit(127);
        }
        // The parent closes its copy of the write end so that read sees end of file once the
        // child's copy is closed too.
        close(out[1]);
        char c = 0;
        // Reads one byte at a time and stops at the first newline, so nothing after the path line
        // is consumed.
        while (read(out[0], &c, 1) == 1 && c != '\n')
            pty.push_back(c);
        close(out[0]);
    }
    // Stops and reaps the simulator on every way out of a benchmark, including the early skips.
    ~Simulator()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

void writeRecord(const std::string& folder, const std::string& port)
{
    // A zero-filled record of 1080 bytes in which only byte 12 and the port name from offset 478
    // are set. The zero fill that follows ends the name.
    std::string record(1080, '\0');
    record[12] = 3;
    record.replace(478, port.size(), port);
    std::ofstream(folder + "/QLX_DLL.CFG", std::ios::binary) << record;
}

// The monotonic time (ns) of each burst that carried an end-of-reading reply.
std::vector<double> endOfReadingWrites(const std::string& transcript)
{
    std::ifstream in(transcript);
    std::string line;
    double epochNs = 0;
    std::vector<double> writes;
    while (std::getline(in, line)) {
        // The clock line sets the epoch that later timestamps are added to. Each out line holding
        // S# counts as its leading seconds plus that epoch, so with an epoch of 5e12 ns a line
        // starting 0.25 gives 5.00025e12 ns.
        const auto clock = line.find("monotonic clock at 0: ");
        if (clock != std::string::npos)
            epochNs = std::stod(line.substr(clock + 22));
        if (line.find(" out ") != std::string::npos && line.find("S#") != std::string::npos)
            writes.push_back(epochNs + std::stod(line) * 1e9);
    }
    return writes;
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    // Rounds p times the last index to the nearest index. For 200 values, p 0.99 gives 197.51, so
    // index 197, and p 0.5 gives 100.
    return values[std::min(values.size() - 1, std::size_t(p * double(values.size() - 1) + 0.5))];
}

void BM_ReadyBitLatency(benchmark::State& state)
{
    char folderTemplate[] = "/tmp/qlx-latency-XXXXXX";
    const std::string folder = mkdtemp(folderTemplate);
    const std::string transcript = folder + "/transcript.txt";
    Simulator sim(transcript);
    if (sim.pty.empty()) {
        state.SkipWithError("qlx-sim did not start");
        return;
    }
    writeRecord(folder, sim.pty);
    // Both variables are set before the first QLXInit2 call, and the message log lands in the
    // temporary folder beside the transcript.
    setenv("QLX_SERIAL_PORTS", sim.pty.c_str(), 1);
    setenv("QLX_MESSAGE_LOG", (folder + "/messages.jsonl").c_str(), 1);

    const int readings = int(state.range(0));
    std::vector<double> seen;
    for (auto _ : state) {
        QLXInit2(folder.c_str());
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        // Polls bit 7 every millisecond for up to 20 s before the first reading; the loop also
        // ends on timeout.
        while (QLXBitStatus(7) != 1 && Clock::now() < deadline)
            usleep(1000);
        for (int i = 0; i < readings; ++i) {
            QLXDoFirmnessReading();
            // Spins without sleeping, so the bit is seen as soon as the API reports it and not up
            // to a sleep period late. The spin gives up 60 s after the start deadline.
            while (QLXBitStatus(1) != 1 && Clock::now() < deadline + std::chrono::seconds(60)) {
            }
            // Kept in steady_clock nanoseconds since its epoch so it can be subtracted from the
            // transcript time of the same reading.
            seen.push_back(double(std::chrono::duration_cast<std::chrono::nanoseconds>(
                Clock::now().time_since_epoch()).count()));
            QLXReadMaxFirmness();
        }
        QLXQuit();
    }
    const std::vector<double> written = endOfReadingWrites(transcript);
    // Latencies pair the i-th reply in the transcript with the i-th bit seen, so a different count
    // would misalign every pair.
    if (written.size() != seen.size()) {
        state.SkipWithError("the transcript and the client disagree on the number of readings");
        return;
    }
    std::vector<double> latencyMs;
    for (std::size_t i = 0; i < seen.size(); ++i)
        latencyMs.push_back((seen[i] - written[i]) / 1e6);
    state.counters["readings"] = double(latencyMs.size());
    state.counters["median_ms"] = percentile(latencyMs, 0.5);
    state.counters["p99_ms"] = percentile(latencyMs, 0.99);
    state.counters["max_ms"] = *std::max_element(latencyMs.begin(), latencyMs.end());
}
// One iteration holding 200 readings.
BENCHMARK(BM_ReadyBitLatency)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);

// The running curve of a whole reading copied in one call, on the client's
// thread (which lets the driver's events run first) and on another thread.
void BM_LiveSamplesOfAWholeReading(benchmark::State& state)
{
    char folderTemplate[] = "/tmp/qlx-live-XXXXXX";
    const std::string folder = mkdtemp(folderTemplate);
    Simulator sim(folder + "/transcript.txt");
    if (sim.pty.empty()) {
        state.SkipWithError("qlx-sim did not start");
        return;
    }
    writeRecord(folder, sim.pty);
    setenv("QLX_SERIAL_PORTS", sim.pty.c_str(), 1);
    setenv("QLX_MESSAGE_LOG", (folder + "/messages.jsonl").c_str(), 1);
    QLXInit2(folder.c_str());
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (QLXBitStatus(7) != 1 && Clock::now() < deadline)
        usleep(1000);
    QLXDoFirmnessReading();
    while (QLXBitStatus(1) != 1 && Clock::now() < deadline + std::chrono::seconds(20))
        usleep(1000);
    int32_t sequence = 0;
    // The sample count and sequence are taken once, from the reading just finished, and every copy
    // below uses that same sequence.
    const int32_t count = QLXLiveSampleCount(&sequence);
    std::vector<float> x(4000), y(4000);
    const bool otherThread = state.range(0) == 1;
    for (auto _ : state) {
        int32_t copied = 0;
        if (otherThread) {
            // A new thread is made in each iteration, so its start and join are inside the timed
            // figure.
            std::thread reader([&] { copied = QLXGetLiveSamples(sequence, 0, x.data(), y.data(), 4000); });
            reader.join();
        } else {
            copied = QLXGetLiveSamples(sequence, 0, x.data(), y.data(), 4000);
        }
        benchmark::DoNotOptimize(copied);
    }
    state.counters["samples"] = double(count);
    QLXQuit();
}
BENCHMARK(BM_LiveSamplesOfAWholeReading)->ArgName("other_thread")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
