// The main window's thread seams on the real watcher thread and Qt's event
// queue: a lost link reaches the user-interface thread, and ending the
// watcher returns.
#include "studio/app/QLXConnectionWatcher.h"
#include "tests/studio/support/FakeQLX.h"
#include "tests/studio/support/FakeTickClock.h"
#include "tests/studio/support/SimulatedInstrument.h"

#include <gtest/gtest.h>
#include <thread>

namespace qlx::studio::test {
namespace {

TEST(QLXConnectionWatcherTest, ChangesReachTheUserInterfaceThreadInOrder)
{
    FakeQLX qlx;
    FakeTickClock clock;
    // Up at the first check, down at the second, up again from the third.
    qlx.beforeCall = [&](const std::string& op) {
        if (op == "Connected")
            qlx.setBit(FakeQLX::LinkOpen, clock.now < 1000 || clock.now >= 2000);
    };
    TQtUiThreadDispatcher dispatcher;
    TQLXConnectionWatcher watcher(qlx, 1000, clock);
    EXPECT_TRUE(watcher.Thread().IsSuspended());
    std::vector<std::string> seen;
    const auto uiThread = std::this_thread::get_id();
    const auto onUiThread = [&](const char* name) {
        seen.push_back(std::this_thread::get_id() == uiThread ? name : "elsewhere");
    };
    watcher.SetNotifications([&] { dispatcher.Post([&] { onUiThread("lost"); }); },
                             [&] { dispatcher.Post([&] { onUiThread("established"); }); });
    watcher.ResumeWork();
    EXPECT_TRUE(ProcessEventsUntil([&] { return seen.size() >= 2; }));
    watcher.SuspendWork();
    EXPECT_TRUE(watcher.Thread().IsSuspended());
    watcher.TerminateAndWait();
    EXPECT_EQ(seen, (std::vector<std::string>{"lost", "established"}));
}

} // namespace
} // namespace qlx::studio::test
