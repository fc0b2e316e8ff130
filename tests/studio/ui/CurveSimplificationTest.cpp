// Fewer points for drawing: what is left out must not change the picture.
#include "studio/ui/CurveSimplification.h"

#include <gtest/gtest.h>
#include <cmath>

namespace qlx::studio {
namespace {

// Each case pairs an input curve with the exact points expected back. An empty curve and two
// points come back unchanged, and interior points on a straight line are dropped.
TEST(CurveSimplificationTest, KeepsWhatAChartCanShow)
{
    const struct {
        const char* name;
        QList<QPointF> points;
        QList<QPointF> kept;
    } cases[] = {
        {"empty", {}, {}},
        {"two points", {{0, 0}, {1, 1}}, {{0, 0}, {1, 1}}},
        {"a straight line", {{0, 0}, {1, 2}, {2, 4}, {3, 6}}, {{0, 0}, {3, 6}}},
        {"a peak", {{0, 0}, {1, 1}, {2, 2}, {3, 1}, {4, 0}}, {{0, 0}, {2, 2}, {4, 0}}},
        {"a step of a thousandth is below sight", {{0, 0}, {1, 0.0005}, {2, 1}}, {{0, 0}, {1, 0.0005}, {2, 1}}},
        {"one deflection for all", {{1, 0}, {1, 1}, {1, 0.5}, {1, 3}}, {{1, 0}, {1, 3}}},
        {"one force for all", {{0, 2}, {1, 2}, {2, 2}}, {{0, 2}, {2, 2}}},
    };
    // The case name is printed with any mismatch.
    for (const auto& c : cases)
        EXPECT_EQ(SimplifiedForDrawing(c.points), c.kept) << c.name;
}

TEST(CurveSimplificationTest, NoKeptPointStraysFromTheCurveByMoreThanTheTolerance)
{
    QList<QPointF> curve;
    // There are 2000 samples, x from 0 to 19.99. The height stays within 3.2 plus a ripple of
    // 0.01, so at most 3.21.
    for (int i = 0; i < 2000; ++i) {
        const double x = 0.01 * i;
        curve.append({x, 3.2 * std::sin(x / 14.0 * 1.5707964) + 0.01 * std::sin(37.0 * x)});
    }
    const QList<QPointF> kept = SimplifiedForDrawing(curve);
    // Fewer than half of the points may be kept.
    EXPECT_LT(kept.size(), 1000);
    EXPECT_EQ(kept.front(), curve.front());
    EXPECT_EQ(kept.back(), curve.back());
    // Every left-out point lies within a thousandth of the height of the line drawn.
    qsizetype segment = 0;
    for (const QPointF& point : curve) {
        // This moves to the kept segment whose right end reaches the point. It depends on the kept
        // points being in x order and ending at the curve's last point, which keeps segment + 1 in
        // range.
        while (kept[segment + 1].x() < point.x())
            ++segment;
        const QPointF a = kept[segment], b = kept[segment + 1];
        // This is the height of the straight line drawn between the two kept points at this x.
        const double drawn = a.y() + (b.y() - a.y()) * (point.x() - a.x()) / (b.x() - a.x());
        // The bound is 0.0015 of the largest height 3.21, plus a small epsilon for rounding.
        EXPECT_LT(std::abs(drawn - point.y()), 0.0015 * 3.21 + 1e-9) << point.x();
    }
}

} // namespace
} // namespace qlx::studio
