// The connection watcher on a virtual clock: its schedule, its states and
// notifications, its pause and its end, and the hand-over of notifications
// to the user-interface thread.
#include "studio/binding/UQLXWatcherThread.h"
#include "studio/binding/UiThreadHandOver.h"
#include "tests/studio/support/FakeQLX.h"
#include "tests/studio/support/FakeTickClock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <gtest/gtest.h>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace qlx::studio::test {
namespace {

using State = TQLXWatcherThread::TQLXConnectionState;

// Waits for something the watcher thread must do; false after ten seconds.
template <typename Condition>
bool WaitUntil(Condition done)
{
    const QDeadlineTimer deadline(10000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// What the watcher did, in order, safe to read from the test's thread.
class Journal {
public:
    void Add(std::string AEvent)
    {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(AEvent));
    }
    std::vector<std::string> Events() const
    {
        std::lock_guard lock(mutex_);
        return events_;
    }
    void AddStep(std::uint64_t ATime)
    {
        std::lock_guard lock(mutex_);
        steps_.push_back(ATime);
    }
    std::vector<std::uint64_t> Steps() const
    {
        std::lock_guard lock(mutex_);
        return steps_;
    }
    std::size_t StepCount() const { return Steps().size(); }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> events_;
    std::vector<std::uint64_t> steps_;
};

class WatcherTest : public ::testing::Test {
protected:
    // Each connection check is a step: its time is recorded and the link
    // state is taken from linkUp at that time.
    void ScriptLink(std::function<bool(std::uint64_t)> linkUp, std::function<void(std::size_t)> duringStep = {})
    {
        qlx.beforeCall = [this, linkUp = std::move(linkUp), duringStep = std::move(duringStep)](const std::string& op) {
            if (op != "Connected")
                return;
            const std::uint64_t now = clock.now;
            journal.AddStep(now);
            qlx.setBit(FakeQLX::LinkOpen, linkUp(now));
            if (duringStep)
                duringStep(journal.StepCount());
        };
    }
    void Notify(TQLXWatcherThread& watcher)
    {
        watcher.SetOnQLXConnectionLost([this] { journal.Add("lost"); });
        watcher.SetOnQLXConnectionEstablished([this] { journal.Add("established"); });
    }
    std::vector<std::uint64_t> FirstSteps(std::size_t count) const
    {
        std::vector<std::uint64_t> steps = journal.Steps();
        steps.resize(std::min(steps.size(), count));
        return steps;
    }

    FakeQLX qlx;
    FakeTickClock clock;
    Journal journal;
};

struct TransitionCase {
    State from;
    bool connected;
    const char* notification; // "" for none
    State to;
};

TEST_F(WatcherTest, StateTable)
{
    const TransitionCase cases[] = {
        {State::csUnknown, true, "", State::csConnected},
        {State::csUnknown, false, "", State::csNotConnected},
        {State::csConnected, true, "", State::csConnected},
        {State::csConnected, false, "lost", State::csNotConnected},
        {State::csNotConnected, true, "established", State::csConnected},
        {State::csNotConnected, false, "", State::csNotConnected},
    };
    for (const bool withNotifications : {true, false}) {
        for (const TransitionCase& c : cases) {
            Journal seen;
            // Paused: the test runs the steps itself.
            TQLXWatcherThread watcher(1000, qlx, clock);
            if (withNotifications) {
                watcher.SetOnQLXConnectionLost([&] { seen.Add("lost"); });
                watcher.SetOnQLXConnectionEstablished([&] { seen.Add("established"); });
            }
            if (c.from != State::csUnknown) {
                qlx.setBit(FakeQLX::LinkOpen, c.from == State::csConnected);
                watcher.DoWork();
            }
            ASSERT_EQ(watcher.QLXConnectionState(), c.from);
            ASSERT_TRUE(seen.Events().empty()) << "the first check only records the state";

            qlx.setBit(FakeQLX::LinkOpen, c.connected);
            watcher.DoWork();
            EXPECT_EQ(watcher.QLXConnectionState(), c.to) << c.from << " " << c.connected;
            const std::vector<std::string> expected =
                withNotifications && *c.notification ? std::vector<std::string>{c.notification}
                                                     : std::vector<std::string>{};
            EXPECT_EQ(seen.Events(), expected) << c.from << " " << c.connected;
        }
    }
}

TEST_F(WatcherTest, PausedUntilResumedThenTheFirstStepRunsAtOnce)
{
    std::atomic<TQLXWatcherThread*> paused = nullptr;
    std::atomic<bool> stepWhilePaused = false;
    ScriptLink([](std::uint64_t) { return true; },
               [&](std::size_t) {
                   const TQLXWatcherThread* watcher = paused;
                   if (!watcher || watcher->IsSuspended())
                       stepWhilePaused = true;
               });
    TQLXWatcherThread watcher(1000, qlx, clock);
    paused = &watcher;
    EXPECT_TRUE(watcher.IsSuspended());
    // Ten periods pass in virtual time: a loop awake during the pause would
    // have stepped, or slept and so moved the time on.
    clock.Advance(10000);

    watcher.ResumeWork();
    ASSERT_TRUE(WaitUntil([&] { return journal.StepCount() >= 1; }));
    EXPECT_EQ(journal.Steps().front(), 10000u) << "the first step at once after the resume, and none before";
    EXPECT_FALSE(stepWhilePaused);
    EXPECT_FALSE(watcher.IsSuspended());
}

TEST_F(WatcherTest, AStepComesAtTheFirstWakeUpAPeriodAfterTheEndOfTheLast)
{
    // Each step takes 30 ms; the third sets the period to 5000 ms.
    TQLXWatcherThread* running = nullptr;
    ScriptLink([](std::uint64_t) { return true; },
               [&](std::size_t step) {
                   clock.Advance(30);
                   if (step == 3)
                       running->SetFireFrequencyMS(5000);
               });
    TQLXWatcherThread watcher(1050, qlx, clock);
    running = &watcher;
    watcher.ResumeWork();
    ASSERT_TRUE(WaitUntil([&] { return journal.StepCount() >= 4; }));
    // Ends at 30, 1160, 2290: wake-ups every 100 ms from each end.
    EXPECT_EQ(FirstSteps(4), (std::vector<std::uint64_t>{0, 1130, 2260, 7290}));
}

TEST_F(WatcherTest, AStepThatFellDueDuringAPauseRunsAtOnceAfterResume)
{
    TQLXWatcherThread* running = nullptr;
    ScriptLink([](std::uint64_t) { return true; },
               [&](std::size_t step) {
                   if (step == 1)
                       running->SuspendWork(); // the running step completes
               });
    TQLXWatcherThread watcher(1000, qlx, clock);
    running = &watcher;
    watcher.ResumeWork();
    ASSERT_TRUE(WaitUntil([&] { return journal.StepCount() >= 1; }));
    clock.Advance(10000);
    watcher.ResumeWork();
    ASSERT_TRUE(WaitUntil([&] { return journal.StepCount() >= 2; }));
    // The loop slept 100 ms after the first step, then waited for the resume.
    EXPECT_EQ(FirstSteps(2), (std::vector<std::uint64_t>{0, 10100}));
}

TEST_F(WatcherTest, ChangesBetweenChecksAreReportedOnceAndBlipsAreNotSeen)
{
    // Up with a blip, down from 1500, up from 3500 with another blip.
    ScriptLink([](std::uint64_t t) {
        const bool blip = (t >= 300 && t < 900) || (t >= 4200 && t < 4800);
        return !blip && (t < 1500 || t >= 3500);
    });
    TQLXWatcherThread watcher(1000, qlx, clock);
    Notify(watcher);
    watcher.ResumeWork();
    ASSERT_TRUE(WaitUntil([&] { return journal.StepCount() >= 6; }));
    watcher.Terminate();
    watcher.WaitFor();
    EXPECT_EQ(FirstSteps(6), (std::vector<std::uint64_t>{0, 1000, 2000, 3000, 4000, 5000}));
    EXPECT_EQ(journal.Events(), (std::vector<std::string>{"lost", "established"}));
    EXPECT_EQ(watcher.QLXConnectionState(), State::csConnected);
}

TEST_F(WatcherTest, AFailingStepNeitherEndsTheThreadNorLosesTheChange)
{
    // The driver call fails at the first check; the lost notification fails
    // the first time it is made.
    bool lostFailed = false;
    ScriptLink([](std::uint64_t t) { return t < 1500 || t >= 3500; },
               [](std::size_t step) {
                   if (step == 1)
                       throw std::runtime_error("driver call failed");
               });
    TQLXWatcherThread watcher(1000, qlx, clock);
    watcher.SetOnQLXConnectionLost([&] {
        journal.Add("lost");
        if (!std::exchange(lostFailed, true))
            throw std::runtime_error("notification failed");
    });
    watcher.SetOnQLXConnectionEstablished([&] { journal.Add("established"); });
    watcher.ResumeWork();
    ASSERT_TRUE(WaitUntil([&] { return journal.StepCount() >= 6; }));
    watcher.Terminate();
    watcher.WaitFor();
    // 0 fails, 1000 records "up", 2000 reports "lost" and fails, 3000
    // reports it again, 4000 reports "established".
    EXPECT_EQ(journal.Events(), (std::vector<std::string>{"lost", "lost", "established"}));
    EXPECT_EQ(watcher.QLXConnectionState(), State::csConnected);
}

TEST_F(WatcherTest, TerminationWakesAPausedLoop)
{
    TQLXWatcherThread watcher(1000, qlx, clock);
    watcher.Terminate();
    watcher.WaitFor();
    EXPECT_TRUE(watcher.IsTerminated());
    EXPECT_EQ(qlx.calls("Connected"), 0);
}

TEST_F(WatcherTest, NotificationsReachTheUserInterfaceThreadInOrder)
{
    ScriptLink([](std::uint64_t t) { return t < 1500 || t >= 3500; });
    TUiThreadHandOver handOver;
    TQLXWatcherThread watcher(1000, qlx, clock);
    std::vector<std::string> handled;
    const auto uiThread = std::this_thread::get_id();
    watcher.SetOnQLXConnectionLost(handOver.Wrap([&] {
        EXPECT_EQ(std::this_thread::get_id(), uiThread);
        handled.push_back("lost");
    }));
    watcher.SetOnQLXConnectionEstablished(handOver.Wrap([&] { handled.push_back("established"); }));
    watcher.ResumeWork();
    ASSERT_TRUE(WaitUntil([&] { return journal.StepCount() >= 6; }));
    watcher.Terminate();
    watcher.WaitFor();
    EXPECT_TRUE(handled.empty()) << "nothing runs before the user-interface thread takes it";
    QCoreApplication::processEvents();
    EXPECT_EQ(handled, (std::vector<std::string>{"lost", "established"}));
}

TEST_F(WatcherTest, ClosingWhileANotificationIsPendingNeitherWaitsNorRunsIt)
{
    ScriptLink([](std::uint64_t t) { return t < 1500; });
    TUiThreadHandOver handOver;
    int handled = 0;
    {
        TQLXWatcherThread watcher(1000, qlx, clock);
        watcher.SetOnQLXConnectionLost(handOver.Wrap([&] { ++handled; }));
        watcher.ResumeWork();
        // The watcher goes on past its notification while this thread, the
        // user-interface thread, takes no events.
        ASSERT_TRUE(WaitUntil([&] { return journal.StepCount() >= 5; }));
        // Closing: drop what is queued, end the thread and wait for it.
        handOver.DropPending();
        watcher.Terminate();
        watcher.WaitFor();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(handled, 0);
}

TEST_F(WatcherTest, AHandOverDestroyedWithWorkQueuedDropsIt)
{
    int handled = 0;
    {
        TUiThreadHandOver handOver;
        std::thread([&] { handOver.Post([&] { ++handled; }); }).join();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(handled, 0);
}

} // namespace
} // namespace qlx::studio::test
