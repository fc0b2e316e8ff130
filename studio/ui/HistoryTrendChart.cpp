/*
 * Draws a history trend as a line of series means over a date axis, with standard-deviation bars
 * painted by hand in drawForeground. render stores the points, sets the axis ranges and switches
 * to a cheaper style above MaxPointsWithDots points. Mouse moves find the nearest point in pixels,
 * keep it in FHovered and emit PointLabel's text for it through hoverTextChanged; drawForeground
 * then rings that point. Chart values reach the view through mapToPosition, then mapToScene, then
 * mapFromScene.
 */
#include "studio/ui/HistoryTrendChart.h"

#include <QDateTimeAxis>
#include <QLineSeries>
#include <QMouseEvent>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace qlx::studio::ui {
namespace {

// How far (pixels) the pointer may be from a point to name it.
constexpr qreal PointerReach = 12.0;
// Half the length, in pixels, of the short horizontal caps at each bar's ends.
constexpr qreal BarCapHalfWidth = 3.0;
// Above this many points, dots and antialiasing are turned off, and the line is drawn thin.
constexpr qsizetype MaxPointsWithDots = 400;

} // namespace

HistoryTrendChart::HistoryTrendChart(QWidget* AParent)
    : QChartView(new QChart(), AParent)
    , FMeans(new QLineSeries())
    , FTimeAxis(new QDateTimeAxis())
    , FValueAxis(new QValueAxis())
{
    QChart* chart = this->chart();
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->addSeries(FMeans);
    // The line's own points, not a scatter series: that makes a graphics
    // item per point, and 10,000 of them took half a second to show.
    FMeans->setMarkerSize(5.0);
    FTimeAxis->setFormat(QStringLiteral("yyyy-MM-dd"));
    FTimeAxis->setTickCount(6);
    chart->addAxis(FTimeAxis, Qt::AlignBottom);
    chart->addAxis(FValueAxis, Qt::AlignLeft);
    FMeans->attachAxis(FTimeAxis);
    FMeans->attachAxis(FValueAxis);
    setRenderHint(QPainter::Antialiasing);
    // Tracking delivers move events without a pressed button, which hovering needs.
    setMouseTracking(true);
}

void HistoryTrendChart::render(const std::vector<THistoryTrendPoint>& APoints, const QString& AValueTitle)
{
    FPoints = APoints;
    QList<QPointF> means;
    means.reserve(qsizetype(APoints.size()));
    // Defaults for an empty list: values 0 to 1 and times 0 to 1 ms, so the axes still get a span.
    double low = 0.0, high = 1.0;
    qint64 first = 0, last = 1;
    for (std::size_t i = 0; i < APoints.size(); ++i) {
        const THistoryTrendPoint& point = APoints[i];
        const qint64 at = point.Started.toMSecsSinceEpoch();
        // A point without a deviation counts as deviation 0 for the ranges.
        const double sd = point.StandardDeviation.value_or(0.0);
        // The first point seeds the ranges, so the 0..1 defaults do not widen them.
        if (i == 0) {
            low = point.Mean - sd, high = point.Mean + sd;
            first = last = at;
        }
        // The ranges take in mean ± deviation, so every bar fits on the chart.
        low = std::min(low, point.Mean - sd);
        high = std::max(high, point.Mean + sd);
        first = std::min(first, at);
        last = std::max(last, at);
        means.append(QPointF(double(at), point.Mean));
    }
    // Beyond a few hundred the dots merge into the line and only cost time,
    // and so do smooth wide lines: a thin sharp line draws without stroking.
    const bool dense = means.size() > MaxPointsWithDots;
    FMeans->setPointsVisible(!dense);
    QPen line = FMeans->pen();
    line.setWidthF(dense ? 1.0 : 2.0);
    FMeans->setPen(line);
    setRenderHint(QPainter::Antialiasing, !dense);
    FMeans->replace(means);
    // A day either side, so that one series stands in the middle.
    constexpr qint64 day = 24 * 3600 * 1000;
    FTimeAxis->setRange(QDateTime::fromMSecsSinceEpoch(first - day), QDateTime::fromMSecsSinceEpoch(last + day));
    // A flat range gets 1 on either side, otherwise 5 %. Example: low 10 and high 30 give a margin
    // of 1 and a range of 9 to 31 before nice numbers.
    const double margin = high > low ? (high - low) * 0.05 : 1.0;
    FValueAxis->setRange(low - margin, high + margin);
    // May widen the range so that the ticks fall on round values.
    FValueAxis->applyNiceNumbers();
    FValueAxis->setTitleText(AValueTitle);
    // The old hover index could point past the new list, so it is cleared with its text.
    FHovered = -1;
    setHoverText({});
    viewport()->update();
}

int HistoryTrendChart::pointNear(const QPoint& APosition) const
{
    int nearest = -1;
    // Starting at the reach means only points closer than 12 pixels count, and on a tie the
    // earlier point stays.
    qreal best = PointerReach;
    for (std::size_t i = 0; i < FPoints.size(); ++i) {
        const QPointF at = mapFromScene(chart()->mapToScene(
            chart()->mapToPosition(QPointF(double(FPoints[i].Started.toMSecsSinceEpoch()), FPoints[i].Mean), FMeans)));
        // Vertical distance counts a quarter, so the pointer picks mainly by time. Example: 8 px
        // across and 16 px up gives hypot(8, 4) ≈ 8.9, which is within the 12-pixel reach.
        const qreal distance = std::hypot(at.x() - APosition.x(), (at.y() - APosition.y()) / 4.0);
        if (distance < best) {
            best = distance;
            nearest = int(i);
        }
    }
    return nearest;
}

void HistoryTrendChart::mouseMoveEvent(QMouseEvent* AEvent)
{
    QChartView::mouseMoveEvent(AEvent);
    const int hovered = pointNear(AEvent->position().toPoint());
    // Only a change of the hovered point emits a signal and repaints.
    if (hovered == FHovered)
        return;
    FHovered = hovered;
    // Without PointLabel the text stays empty, but the ring is still drawn.
    setHoverText(hovered >= 0 && PointLabel ? PointLabel(FPoints[std::size_t(hovered)]) : QString());
    viewport()->update();
}

void HistoryTrendChart::leaveEvent(QEvent* AEvent)
{
    QChartView::leaveEvent(AEvent);
    FHovered = -1;
    setHoverText({});
    viewport()->update();
}

void HistoryTrendChart::setHoverText(const QString& AText)
{
    // Emits only on a real change, so repeated clears send nothing.
    if (AText == FHoverText)
        return;
    FHoverText = AText;
    emit hoverTextChanged(AText);
}

void HistoryTrendChart::drawForeground(QPainter* APainter, const QRectF& ARect)
{
    QChartView::drawForeground(APainter, ARect);
    if (FPoints.empty())
        return;
    APainter->save();
    // Clipped to the plot area, so bars beyond the axis range do not paint over the axes.
    APainter->setClipRect(chart()->mapToScene(chart()->plotArea()).boundingRect());
    QPainterPath bars;
    for (const THistoryTrendPoint& point : FPoints) {
        // Points without a deviation get no bar.
        if (!point.StandardDeviation)
            continue;
        const double x = double(point.Started.toMSecsSinceEpoch());
        const QPointF top = chart()->mapToScene(chart()->mapToPosition(QPointF(x, point.Mean + *point.StandardDeviation), FMeans));
        const QPointF bottom = chart()->mapToScene(chart()->mapToPosition(QPointF(x, point.Mean - *point.StandardDeviation), FMeans));
        bars.moveTo(top);
        bars.lineTo(bottom);
        bars.moveTo(top.x() - BarCapHalfWidth, top.y());
        bars.lineTo(top.x() + BarCapHalfWidth, top.y());
        bars.moveTo(bottom.x() - BarCapHalfWidth, bottom.y());
        bars.lineTo(bottom.x() + BarCapHalfWidth, bottom.y());
    }
    const bool dense = qsizetype(FPoints.size()) > MaxPointsWithDots;
    // Dense bars are lighter than the line and sparse ones darker, each 1 pixel wide.
    APainter->setPen(QPen(dense ? FMeans->color().lighter(160) : FMeans->color().darker(130), 1.0));
    APainter->drawPath(bars);
    if (dense) {
        // Dense bars make a band: light, with the line of the means drawn
        // again over it (opaque and thin, which costs far less than
        // translucent bars).
        QPolygonF means;
        means.reserve(qsizetype(FPoints.size()));
        for (const THistoryTrendPoint& point : FPoints)
            means << chart()->mapToScene(
                chart()->mapToPosition(QPointF(double(point.Started.toMSecsSinceEpoch()), point.Mean), FMeans));
        APainter->setPen(QPen(FMeans->color(), 1.0));
        APainter->drawPolyline(means);
    }
    // A 6-pixel ring around the hovered mean, drawn last so it sits on top.
    if (FHovered >= 0) {
        const THistoryTrendPoint& point = FPoints[std::size_t(FHovered)];
        const QPointF at = chart()->mapToScene(
            chart()->mapToPosition(QPointF(double(point.Started.toMSecsSinceEpoch()), point.Mean), FMeans));
        APainter->setPen(QPen(Qt::black, 1.5));
        APainter->setBrush(Qt::NoBrush);
        APainter->drawEllipse(at, 6.0, 6.0);
    }
    // Restores the clip, pen and brush for the view's later painting.
    APainter->restore();
}

} // namespace qlx::studio::ui
