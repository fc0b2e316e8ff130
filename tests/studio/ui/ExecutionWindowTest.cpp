// The execution dialog's window renders its logic and forwards to it.
#include "studio/ui/MeasurementExecutionWindow.h"
#include "studio/ui/QtMainFormDialogs.h"
#include "tests/studio/support/FakeQLX.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <functional>

namespace qlx::studio::test {
namespace {

// Holds a fake instrument and the main window's dialogs, which show the execution window modally.
class ExecutionWindowTest : public ::testing::Test {
protected:
    // The link is marked open for each test, so the form can start a reading.
    ExecutionWindowTest() { qlx.setBit(FakeQLX::LinkOpen, true); }

    // Runs AWhileShown once the modal dialog is up.
    static void WhileShown(std::function<void(MeasurementExecutionWindow&)> AWhileShown)
    {
        // A zero timer fires only once the event loop runs, which is inside the modal dialog's
        // loop, so the active modal widget is then the window.
        QTimer::singleShot(0, [AWhileShown] {
            auto* window = qobject_cast<MeasurementExecutionWindow*>(QApplication::activeModalWidget());
            // A failed ASSERT returns from this lambda only.
            ASSERT_NE(window, nullptr) << "no modal execution dialog";
            AWhileShown(*window);
        });
    }

    // One measurement as the main window runs it: the form's logic, shown
    // modally by the window's dialogs.
    bool execute(TDisplacementResolution resolution, TDataPoints& points)
    {
        // The form runs against the fake instrument; ExecuteMeasurement is given the callback that
        // shows its window modally.
        TMeasurementExecutionForm form(qlx);
        return form.ExecuteMeasurement(points, resolution, [&] { dialogs.ShowMeasurementExecution(form); });
    }

    FakeQLX qlx;
    QtMainFormDialogs dialogs;
};

TEST_F(ExecutionWindowTest, LooksAsTheWorkbenchShowsIt)
{
    TMeasurementExecutionForm form(qlx);
    // The window is built directly with its owner's left at 100 and bottom at 500, with no modal
    // loop.
    MeasurementExecutionWindow window(form, nullptr, 100, 500);
    window.show();
    EXPECT_EQ(window.windowTitle(), "Execute measurement");
    EXPECT_EQ(window.size(), QSize(253, 216));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "a fixed border";
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowSystemMenuHint));

    auto* info = window.findChild<QLabel*>("LblInfoText");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->text(),
              "Please place a fruit below QLX probe and press measurement execution button on the device.");
    EXPECT_TRUE(info->wordWrap());
    EXPECT_TRUE(info->font().bold());
    bool titleShown = false;
    // The title label is found by its text, since it is looked up by no object name.
    for (const QLabel* label : window.findChildren<QLabel*>())
        titleShown = titleShown || label->text() == "EXECUTE MEASUREMENT";
    EXPECT_TRUE(titleShown);

    QToolButton* abort = window.BitBtnAbort();
    EXPECT_EQ(abort->text(), "Abort");
    EXPECT_EQ(abort->size(), QSize(65, 65));
    // The button's origin is mapped into window coordinates to check that the button lies inside
    // the window.
    const QRect inWindow(abort->mapTo(&window, QPoint(0, 0)), abort->size());
    EXPECT_TRUE(window.rect().contains(inWindow)) << "the button is not clipped";
    EXPECT_GT(inWindow.left(), window.width() / 2) << "at the right";
}

TEST_F(ExecutionWindowTest, SitsAtTheOwnersLowerLeftCornerAndOnTheScreen)
{
    // Expected positions are worked out from the available geometry, so the cases hold on any
    // screen size.
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    // Left edge 10 right of the owner's, lower edge (of the frame) 10 above
    // the owner's bottom; shifted onto the screen where that is off it.
    struct Case {
        const char* name;
        QPoint owner; // left, bottom
        std::function<QPoint(QSize)> expected;
    };
    // For example, an owner left of 100 and bottom of 500 give a left of 110 and a top of 490
    // minus the frame height. An owner too high is clamped to the screen top, and one too far
    // right is clamped to the screen's right edge.
    const Case cases[] = {
        {"inside the screen", {screen.left() + 100, screen.top() + 500},
         [&](QSize frame) { return QPoint(screen.left() + 110, screen.top() + 490 - frame.height()); }},
        {"above the screen", {screen.left() + 100, screen.top() + 100},
         [&](QSize) { return QPoint(screen.left() + 110, screen.top()); }},
        {"right of the screen", {screen.right() - 50, screen.top() + 500},
         [&](QSize frame) { return QPoint(screen.right() + 1 - frame.width(), screen.top() + 490 - frame.height()); }},
    };
    for (const Case& c : cases) {
        TMeasurementExecutionForm form(qlx);
        MeasurementExecutionWindow window(form, nullptr, c.owner.x(), c.owner.y());
        window.show();
        // Frame geometry includes the window decorations, which is why the expected point depends
        // on the frame size.
        EXPECT_EQ(window.frameGeometry().topLeft(), c.expected(window.frameGeometry().size())) << c.name;
    }
}

// "Abort" by mouse or keyboard, and Esc, which means the same; a close
// request from the window manager does not end the dialog.
TEST_F(ExecutionWindowTest, AbortAndEscEndTheModalDialog)
{
    const struct {
        const char* name;
        std::function<void(MeasurementExecutionWindow&)> abort;
    } cases[] = {
        {"click on Abort", [](MeasurementExecutionWindow& w) { QTest::mouseClick(w.BitBtnAbort(), Qt::LeftButton); }},
        {"Esc", [](MeasurementExecutionWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"Enter on Abort", [](MeasurementExecutionWindow& w) { QTest::keyClick(w.BitBtnAbort(), Qt::Key_Return); }},
        {"Space on Abort", [](MeasurementExecutionWindow& w) { QTest::keyClick(w.BitBtnAbort(), Qt::Key_Space); }},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh instrument, so the call counts below cover that case alone.
        FakeQLX instrument;
        instrument.setBit(FakeQLX::LinkOpen, true);
        bool stillOpenAfterCloseRequest = false;
        WhileShown([&](MeasurementExecutionWindow& window) {
            // The close request is made first, and the window must still be visible afterwards.
            window.close();
            stillOpenAfterCloseRequest = window.isVisible();
            c.abort(window);
        });
        TDataPoints points{{1.0f, 1.0f}};
        // After three seconds it clicks Abort on any execution window still up; the check after
        // the run shows whether the case ended the dialog before that.
        QTimer failSafe; // a case that does not abort must not hang the suite
        failSafe.setSingleShot(true);
        QObject::connect(&failSafe, &QTimer::timeout, [] {
            if (auto* window = qobject_cast<MeasurementExecutionWindow*>(QApplication::activeModalWidget()))
                window->BitBtnAbort()->click();
        });
        failSafe.start(3000);
        TMeasurementExecutionForm form(instrument);
        // An aborted measurement returns false and leaves the points empty, even though they
        // started with one point.
        EXPECT_FALSE(form.ExecuteMeasurement(points, dr01, [&] { dialogs.ShowMeasurementExecution(form); }))
            << c.name;
        EXPECT_TRUE(failSafe.isActive()) << c.name << ": ended by the case, not by the fail-safe";
        EXPECT_TRUE(stillOpenAfterCloseRequest) << c.name;
        EXPECT_TRUE(points.empty()) << c.name;
        // One reading was started and then cancelled once.
        EXPECT_EQ(instrument.calls("DoFirmnessReading"), 1) << c.name;
        EXPECT_EQ(instrument.calls("Cancel"), 1) << c.name;
    }
}

TEST_F(ExecutionWindowTest, AReadingEndsTheModalDialogAtTheNextTick)
{
    qlx.curve = {{0.0f, 0.1f}, {0.5f, 1.2f}};
    // Setting FirmnessReady while the dialog is up lets the next tick end it with the curve as the
    // reading.
    WhileShown([this](MeasurementExecutionWindow&) { qlx.setBit(FakeQLX::FirmnessReady, true); });
    TDataPoints points;
    EXPECT_TRUE(execute(dr05, points));
    EXPECT_EQ(points.size(), 2u);
    // The resolution given to execute reaches the instrument.
    EXPECT_EQ(qlx.lastResolution, dr05);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
} // namespace qlx::studio::test
