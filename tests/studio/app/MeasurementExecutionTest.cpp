// The execution dialog's logic, tick by tick against a scripted driver.
#include "studio/app/ApplicationExceptionDisplay.h"
#include "studio/app/UMeasurementExecutionForm.h"
#include "tests/studio/support/FakeQLX.h"
#include "tests/support/RecordingMessagePresenter.h"

#include <QEventLoop>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace qlx::studio::test {
namespace {

using qlx::test::ScopedRecordingPresenter;

// Three points; scenarios that expect 3 points have the fake driver deliver this curve.
const TDataPoints Curve{{0.0f, 0.2f}, {0.1f, 0.4f}, {0.2f, 0.5f}};

// The instrument as the dialog finds it at one tick.
struct Tick {
    // Written to FakeQLX::LinkOpen just before the tick's handler runs.
    bool link;
    // Written to FakeQLX::FirmnessReady just before the tick's handler runs.
    bool reading;
};

// One row of the table: what the instrument does, then what the dialog must end with.
struct Scenario {
    const char* name;
    std::vector<Tick> ticks;
    const char* failsOnce; // the operation whose first call fails, or ""
    bool abort;            // the user presses "Abort" after the ticks
    TDataPoints curve;     // what the driver delivers
    bool result;
    std::size_t points;
    // Can be less than ticks.size(), because the loop stops once the dialog has a result; "link
    // lost while waiting" lists three ticks but ends after 2.
    int ticksRun;          // ticks until the dialog ended
    // Compared with the number of messages the recording presenter received.
    int failures;          // failures that went on to the general display
};

TEST(MeasurementExecutionTest, TickByTick)
{
    const Scenario scenarios[] = {
        {"reading there at the first tick", {{true, true}}, "", false, Curve, true, 3, 1, 0},
        {"reading after three ticks", {{true, false}, {true, false}, {true, false}, {true, true}}, "", false, Curve,
         true, 3, 4, 0},
        {"link lost while waiting", {{true, false}, {false, false}, {true, true}}, "", false, Curve, false, 0, 2, 0},
        {"link lost in the tick that fetches the reading", {{false, true}}, "", false, Curve, true, 3, 1, 0},
        {"abort", {{true, false}}, "", true, Curve, false, 0, 1, 0},
        {"abort with a failing cancel", {{true, false}}, "Cancel", true, Curve, false, 0, 1, 1},
        {"reading with zero points", {{true, true}}, "", false, {}, true, 0, 1, 0},
        {"fetching the points fails", {{true, true}, {true, true}}, "GetDatapoints", false, Curve, true, 0, 1, 1},
        {"acknowledging fails", {{true, true}, {true, true}}, "ReadMaxFirmness", false, Curve, true, 3, 1, 1},
        {"asking for the reading fails once", {{true, true}, {true, true}}, "FirmnessReadingAvailable", false, Curve,
         true, 3, 2, 1},
    };
    // Each scenario gets a fresh presenter, driver and form, so calls, messages and the timer
    // state never carry over from the one before.
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        ScopedRecordingPresenter messages;
        FakeQLX qlx;
        qlx.curve = s.curve;
        std::set<std::string> failed;
        // The failed set makes the failure happen once: insert reports a new element only on the
        // first call of that operation. So "asking for the reading fails once" fails at tick 1,
        // succeeds at tick 2, and ends with ticksRun 2 and one failure.
        qlx.beforeCall = [&](const std::string& op) {
            if (op == s.failsOnce && failed.insert(op).second)
                throw std::runtime_error(op + " failed");
        };
        TMeasurementExecutionForm form(qlx);
        int ticksRun = 0;
        // Stands in for the modal loop. ExecuteMeasurement must already have armed the reading
        // when it calls this, and on return the form must hold a result.
        const auto showModal = [&] {
            EXPECT_EQ(qlx.calls("DoFirmnessReading"), 1) << "armed before the dialog shows";
            for (const Tick& tick : s.ticks) {
                // The dialog has ended, so the remaining scripted ticks are never run.
                if (form.ModalResult() != TMeasurementExecutionForm::mrNone)
                    break;
                ASSERT_TRUE(form.QLXQueryTimer.isActive()) << "the timer polls while the dialog waits";
                qlx.setBit(FakeQLX::LinkOpen, tick.link);
                qlx.setBit(FakeQLX::FirmnessReady, tick.reading);
                // One tick: both bits are set first, then the timer handler runs once, as the
                // timer would run it.
                RunHandler([&] { form.QLXQueryTimerTimer(); });
                ++ticksRun;
            }
            // Abort is pressed only while the dialog is still waiting.
            if (s.abort) {
                ASSERT_EQ(form.ModalResult(), TMeasurementExecutionForm::mrNone);
                RunHandler([&] { form.BitBtnAbortClick(); });
            }
            ASSERT_NE(form.ModalResult(), TMeasurementExecutionForm::mrNone) << "the dialog did not end";
        };

        // One dummy point, so the size check shows whether ExecuteMeasurement replaced the curve:
        // 0 means it was cleared, not left at 1.
        TDataPoints points{{9.0f, 9.0f}};
        EXPECT_EQ(form.ExecuteMeasurement(points, dr001, showModal), s.result);
        EXPECT_EQ(points.size(), s.points);
        EXPECT_EQ(ticksRun, s.ticksRun);
        EXPECT_EQ(messages->count(), s.failures);
        // Whatever the outcome, the polling timer must be stopped once the measurement ends.
        EXPECT_FALSE(form.QLXQueryTimer.isActive());
        EXPECT_EQ(qlx.calls("Cancel"), s.abort ? 1 : 0);
        // The resolution is checked only when the points were actually fetched.
        if (qlx.calls("GetDatapoints") > 0) {
            EXPECT_EQ(qlx.lastResolution, dr001);
        }
    }
}

TEST(MeasurementExecutionTest, AFailureGoesToTheGeneralDisplayWithItsText)
{
    ScopedRecordingPresenter messages;
    FakeQLX qlx;
    qlx.beforeCall = [](const std::string& op) {
        if (op == "Cancel")
            throw std::runtime_error("The link is gone.");
    };
    TMeasurementExecutionForm form(qlx);
    // No measurement is running; pressing Abort alone, with a throwing Cancel, still ends the form
    // with mrCancel and shows one message.
    RunHandler([&] { form.BitBtnAbortClick(); });
    EXPECT_EQ(form.ModalResult(), TMeasurementExecutionForm::mrCancel);
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->shown().front().caption, "QLXSTUDIO");
    EXPECT_EQ(messages->shown().front().text, "The link is gone.");
    EXPECT_EQ(messages->shown().front().icon, MessageIcon::Error);
}

// Uses the real timer and a real event loop instead of calling the handler directly.
TEST(MeasurementExecutionTest, TheTimerRunsTheHandlerEvery250Milliseconds)
{
    FakeQLX qlx;
    qlx.curve = Curve;
    qlx.setBit(FakeQLX::LinkOpen, true);
    qlx.setBit(FakeQLX::FirmnessReady, true);
    TMeasurementExecutionForm form(qlx);
    EXPECT_EQ(form.QLXQueryTimer.interval(), 250);
    EXPECT_FALSE(form.QLXQueryTimer.isActive()) << "disabled until a measurement runs";

    TDataPoints points;
    // The nested event loop quits on the first ModalResultChanged that carries a result. Both bits
    // are already set, so the first 250 ms tick fetches the reading.
    const bool ok = form.ExecuteMeasurement(points, dr05, [&] {
        QEventLoop loop;
        QObject::connect(&form, &TMeasurementExecutionForm::ModalResultChanged, &loop,
                         [&](TMeasurementExecutionForm::TModalResult result) {
                             if (result != TMeasurementExecutionForm::mrNone)
                                 loop.quit();
                         });
        loop.exec();
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(points.size(), 3u);
    EXPECT_EQ(qlx.lastResolution, dr05);
    // This needs the acknowledgement to have cleared FirmnessReady in the fake.
    EXPECT_FALSE(qlx.bit(FakeQLX::FirmnessReady)) << "the reading was acknowledged";
}

} // namespace
} // namespace qlx::studio::test
