#pragma once
// The trend of one result value over the series shown: each series' mean at
// its start date, joined by a line, with a bar of ± SD; the series nearest
// the pointer is named under the chart. The bars are painted over the
// chart in one pass, so a thousand series cost one path, not a thousand
// chart series.

#include "studio/app/HistoryTable.h"

#include <QChartView>
#include <functional>

class QDateTimeAxis;
class QLineSeries;
class QValueAxis;

namespace qlx::studio::ui {

class HistoryTrendChart final : public QChartView {
    Q_OBJECT
public:
    explicit HistoryTrendChart(QWidget* AParent = nullptr);

    // Shows the points; AValueTitle names the axis ("Max. force [kg]").
    void render(const std::vector<THistoryTrendPoint>& APoints, const QString& AValueTitle);
    // The point nearest the position (in the view), within a few pixels
    // along the time axis; -1 when none.
    int pointNear(const QPoint& APosition) const;
    // Names the point (the window gives the browser's label); the text is
    // shown as the pointer's series.
    std::function<QString(const THistoryTrendPoint&)> PointLabel;
    const QString& hoverText() const { return FHoverText; }

signals:
    void hoverTextChanged(const QString& AText);

protected:
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void leaveEvent(QEvent* AEvent) override;
    void drawForeground(QPainter* APainter, const QRectF& ARect) override;

private:
    void setHoverText(const QString& AText);

    std::vector<THistoryTrendPoint> FPoints;
    QLineSeries* FMeans;
    QDateTimeAxis* FTimeAxis;
    QValueAxis* FValueAxis;
    int FHovered = -1;
    QString FHoverText;
};

} // namespace qlx::studio::ui
