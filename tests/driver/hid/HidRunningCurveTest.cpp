// The running curve over the real USB HID link: the reader thread posts each
// report to the driver's thread, which hands out the samples, while a third
// thread reads them in steps and a fourth polls the status word.
#include "driver/protocol/LiveCurve.h"
#include "driver/protocol/TQLX32.h"
#include "driver/state/TForm2.h"
#include "tests/driver/hid/HidStandIn.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/RecordingMessagePresenter.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

using namespace qlx;
using qlx::test::waitFor;
namespace standin = qlx::test::hidstandin;

TEST(HidLinkRunningCurve, AReaderOnAnotherThreadGetsEverySampleOnceInOrderAcrossReadings)
{
    QTemporaryDir dir;
    test::ScopedRecordingPresenter messages;
    driver::TForm2 graph;
    standin::plugIn({L"QLX"});
    driver::TQLX32 qlx(dir.filePath("QLX_DLL.CFG"), &graph);
    qlx.Start();
    ASSERT_TRUE(qlx.Link.UsbMode);
    driver::LiveCurve live;
    QObject::connect(&qlx, &driver::TQLX32::liveReadingStarted, &qlx, [&live] { live.begin(); });
    QObject::connect(&qlx, &driver::TQLX32::liveSample, &qlx, [&live](float d, float f) { live.append(d, f); });
    ASSERT_TRUE(waitFor([&] { return bool(qlx.Status.InstrumentResponding); })) << "the settings read did not end";

    // Reads in small steps, as a drawing client does, and keeps what each reading gave.
    // `taken` is the reader's own until it is joined; its progress is told through atomics.
    std::atomic<bool> stop{false};
    std::atomic<int32_t> readerSequence{0}, readerNext{0};
    std::map<int32_t, std::vector<std::pair<float, float>>> taken;
    std::thread reader([&] {
        int32_t sequence = 0, next = 0;
        float d[7], f[7];
        while (!stop) {
            const int32_t n = live.copy(sequence, next, d, f, 7);
            if (n == driver::LiveCurve::WrongSequence) {
                sequence = live.position().sequence;
                next = 0;
                continue;
            }
            for (int32_t i = 0; i < n; ++i)
                taken[sequence].emplace_back(d[i], f[i]);
            next += std::max(n, 0);
            readerNext = next;
            readerSequence = sequence;
            if (n == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    std::thread watcher([&] {
        while (!stop) {
            qlx.StatusWord();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });

    std::map<int32_t, std::vector<std::pair<float, float>>> whole;
    for (int reading = 0; reading < 2; ++reading) {
        qlx.SendCommand("r");
        ASSERT_TRUE(waitFor([&] { return bool(qlx.Status.FFirmnessReady); })) << "no reading arrived";
        qlx.Status.FFirmnessReady = false;
        const driver::LiveCurve::Position at = live.position();
        std::vector<float> d(std::size_t(at.count)), f(std::size_t(at.count));
        ASSERT_EQ(live.copy(at.sequence, 0, d.data(), f.data(), at.count), at.count);
        for (int32_t i = 0; i < at.count; ++i)
            whole[at.sequence].emplace_back(d[std::size_t(i)], f[std::size_t(i)]);
        // The finished curve is the running one's tail, with the same forces.
        ASSERT_GT(graph.PointCount(), 100);
        const std::size_t begin = std::size_t(at.count - graph.PointCount());
        for (int i = 0; i < graph.PointCount(); ++i)
            ASSERT_EQ(f[begin + std::size_t(i)], float(graph.YData[std::size_t(i)])) << i;
        // Let the reader catch up before the next reading replaces this one.
        ASSERT_TRUE(waitFor([&] { return readerSequence == at.sequence && readerNext == at.count; }));
    }
    stop = true;
    reader.join();
    watcher.join();

    ASSERT_EQ(whole.size(), 2u) << "two readings, told apart";
    EXPECT_EQ(taken, whole);
    EXPECT_EQ(messages->count(), 0);
}
