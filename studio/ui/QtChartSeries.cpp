#include "studio/ui/QtChartSeries.h"

#include "studio/ui/CurveSimplification.h"

#include <QLineSeries>
#include <QTimer>
#include <cmath>
#include <utility>

namespace qlx::studio {

QtChartSeries::QtChartSeries(QLineSeries* ASeries, std::function<void()> AOnFlushed)
    : FSeries(ASeries)
    , FOnFlushed(std::move(AOnFlushed))
{
}

void QtChartSeries::Clear()
{
    FPending.clear();
    FDirty = true;
    schedule();
}

void QtChartSeries::AddXY(double AX, double AY)
{
    if (!std::isfinite(AX) || !std::isfinite(AY))
        return; // a point that cannot be drawn must not spoil the axes
    FPending.append(QPointF(AX, AY));
    FDirty = true;
    schedule();
}

void QtChartSeries::schedule()
{
    if (FScheduled)
        return;
    FScheduled = true;
    // Bound to the series: a line removed before the loop runs is not touched.
    QTimer::singleShot(0, FSeries, [this] { flush(); });
}

void QtChartSeries::flush()
{
    FScheduled = false;
    if (!FDirty)
        return;
    FDirty = false;
    // The series keeps only the points it draws; the curve itself stays with
    // its measurement, so a long series holds its points once.
    const QList<QPointF> points = std::exchange(FPending, {});
    FSeries->replace(SimplifiedForDrawing(points));
    FHasPoints = !points.isEmpty();
    if (FHasPoints) {
        FExtent = {points.front().x(), points.front().x(), points.front().y(), points.front().y()};
        for (const QPointF& point : points) {
            FExtent.minX = std::min(FExtent.minX, point.x());
            FExtent.maxX = std::max(FExtent.maxX, point.x());
            FExtent.minY = std::min(FExtent.minY, point.y());
            FExtent.maxY = std::max(FExtent.maxY, point.y());
        }
    }
    if (FOnFlushed)
        FOnFlushed();
}

} // namespace qlx::studio
