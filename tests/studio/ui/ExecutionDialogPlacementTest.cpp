// The execution dialog keeps the measurement chart in sight on a 1366 x 768
// screen (a task bar takes 40 pixels) wherever the window stands.
#include "studio/ui/ExecutionDialogPlacement.h"

#include <gtest/gtest.h>

namespace qlx::studio::test {
namespace {

TEST(ExecutionDialogPlacementTest, TheChartStaysInSight)
{
    const QRect screen(0, 0, 1366, 728);
    const QSize dialog(253, 216);
    struct Case {
        const char* name;
        QRect owner;
        QRect chart;
        QPoint expected;
    };
    // The usual place: 10 right of the owner's left edge, 10 above its bottom.
    const auto usual = [&](const QRect& owner) { return QPoint(owner.left() + 10, owner.bottom() - 10 - dialog.height()); };
    const Case cases[] = {
        {"the usual place leaves the chart free", {0, 0, 784, 700}, {300, 150, 470, 300}, usual({0, 0, 784, 700})},
        {"beside the window on the right", {0, 0, 784, 700}, {5, 300, 770, 300}, {784, 300}},
        {"beside it, moved up to stay on the screen", {0, 0, 784, 700}, {5, 600, 770, 100}, {784, 728 - 216}},
        {"on the left when the window stands at the right", {582, 0, 784, 700}, {590, 100, 700, 500}, {329, 100}},
        {"below the chart of a window as wide as the screen", {0, 0, 1366, 728}, {5, 100, 1350, 405}, {5, 505}},
        {"above the chart when it lies low", {0, 0, 1366, 728}, {5, 400, 1350, 300}, {5, 400 - 216}},
        {"the usual place when nothing fits", {0, 0, 1366, 728}, {5, 150, 1350, 400}, usual({0, 0, 1366, 728})},
    };
    for (const Case& c : cases) {
        const QPoint placed = ExecutionDialogPlacement(QRect(usual(c.owner), dialog), c.owner, c.chart, screen);
        EXPECT_EQ(placed, c.expected) << c.name;
        if (placed != usual(c.owner)) {
            EXPECT_FALSE(QRect(placed, dialog).intersects(c.chart)) << c.name;
            EXPECT_TRUE(screen.contains(QRect(placed, dialog))) << c.name;
        }
    }
}

} // namespace
} // namespace qlx::studio::test
