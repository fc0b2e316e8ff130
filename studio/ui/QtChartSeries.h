#pragma once
// A Qt Charts line series behind the model's chart-series interface. Points
// are collected and handed to the series in one step when the event loop
// next runs (or at flush()), so a 2000-point curve costs one update.

#include "studio/model/IXYChartSeries.h"

#include <QList>
#include <QPointF>
#include <functional>

class QLineSeries;

namespace qlx::studio {

struct ChartExtent {
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool operator==(const ChartExtent&) const = default;
};

class QtChartSeries final : public IXYChartSeries {
public:
    // AOnFlushed runs after new points reached the series (the chart fits its axes).
    QtChartSeries(QLineSeries* ASeries, std::function<void()> AOnFlushed);

    void Clear() override;
    void AddXY(double AX, double AY) override;

    void flush();
    QLineSeries* series() const { return FSeries; }
    // The points' extent; meaningful with points only.
    ChartExtent extent() const { return FExtent; }
    bool hasPoints() const { return FHasPoints; }

private:
    void schedule();

    QLineSeries* FSeries;
    std::function<void()> FOnFlushed;
    QList<QPointF> FPending;
    ChartExtent FExtent;
    bool FHasPoints = false;
    bool FDirty = false;
    bool FScheduled = false;
};

} // namespace qlx::studio
