/*
 * Thins a polyline by an iterative Douglas-Peucker pass. The points are first scaled so that the
 * curve's bounding box becomes a unit square. A stack of index ranges is then split at the point
 * farthest from each range's chord for as long as that distance exceeds ATolerance. Flags mark the
 * kept points, and the survivors are copied out in their original order.
 */
#include "studio/ui/CurveSimplification.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace qlx::studio {

QList<QPointF> SimplifiedForDrawing(const QList<QPointF>& APoints, double ATolerance)
{
    const qsizetype count = APoints.size();
    // With two points or fewer there is nothing between the ends to drop.
    if (count < 3)
        return APoints;
    double minX = APoints.front().x(), maxX = minX, minY = APoints.front().y(), maxY = minY;
    for (const QPointF& point : APoints) {
        minX = std::min(minX, point.x());
        maxX = std::max(maxX, point.x());
        minY = std::min(minY, point.y());
        maxY = std::max(maxY, point.y());
    }
    // A flat extent (all x equal, or all y) keeps scale 1 rather than dividing by zero, so
    // distances along that axis stay in its own units.
    const double scaleX = maxX > minX ? 1.0 / (maxX - minX) : 1.0;
    const double scaleY = maxY > minY ? 1.0 / (maxY - minY) : 1.0;
    const auto scaled = [&](qsizetype i) { return QPointF(APoints[i].x() * scaleX, APoints[i].y() * scaleY); };

    std::vector<bool> keep(std::size_t(count), false);
    keep.front() = keep.back() = true;
    // An explicit stack of ranges rather than recursion, so a long curve cannot nest calls deeply.
    std::vector<std::pair<qsizetype, qsizetype>> ranges{{0, count - 1}};
    while (!ranges.empty()) {
        const auto [first, last] = ranges.back();
        ranges.pop_back();
        const QPointF a = scaled(first);
        const QPointF b = scaled(last);
        const double dx = b.x() - a.x(), dy = b.y() - a.y();
        const double length = std::hypot(dx, dy);
        double farthest = -1;
        qsizetype farthestIndex = -1;
        for (qsizetype i = first + 1; i < last; ++i) {
            const QPointF p = scaled(i);
            // The cross product over the chord length gives the perpendicular distance; when both
            // ends coincide, the plain distance to the first end is used. Example: a=(0,0),
            // b=(1,0), p=(0.5,0.002) gives |0·0.5 − 1·0.002| / 1 = 0.002, which is above 0.001, so
            // p is kept.
            const double distance = length > 0 ? std::abs(dy * (p.x() - a.x()) - dx * (p.y() - a.y())) / length
                                               : std::hypot(p.x() - a.x(), p.y() - a.y());
            if (distance > farthest) {
                farthest = distance;
                farthestIndex = i;
            }
        }
        // A range with no interior point leaves farthestIndex at -1 and simply ends.
        if (farthestIndex >= 0 && farthest > ATolerance) {
            keep[std::size_t(farthestIndex)] = true;
            // Both halves share the split point; endpoints are never tested again, so it is not
            // counted twice.
            ranges.push_back({first, farthestIndex});
            ranges.push_back({farthestIndex, last});
        }
    }
    QList<QPointF> kept;
    for (qsizetype i = 0; i < count; ++i)
        if (keep[std::size_t(i)])
            kept.append(APoints[i]);
    return kept;
}

} // namespace qlx::studio
