#pragma once
// The two charts of the main window as the logic sees them: line series to
// draw into (the model's chart-series interface), legend entries, and the
// summary chart's run-time lines.

#include "studio/model/IXYChartSeries.h"

#include <QString>

namespace qlx::studio {

// Series 1 shows the selected curve, series 2 to 4 up to three regression lines.
class IMeasurementChart {
public:
    static constexpr int SeriesCount = 4;
    virtual ~IMeasurementChart() = default;
    virtual IXYChartSeries& Series(int AIndex) = 0; // 1 .. SeriesCount
    virtual void SetSeriesLegend(int AIndex, bool AShowInLegend, const QString& ATitle) = 0;
};

// One line per measurement of the series, tagged with its 1-based number.
class ISummaryChart {
public:
    virtual ~ISummaryChart() = default;
    virtual int LineCount() const = 0;
    // A new line, 2 pixels wide, clickable, shown in the legend with ATitle.
    virtual IXYChartSeries& AddLine(int ATag, const QString& ATitle) = 0;
    virtual void RemoveLastLine() = 0;
    // While held, lines are added without the chart being drawn anew, so a
    // stored series of thousands of lines is drawn once, when released.
    virtual void HoldDrawing(bool AHold) = 0;
};

} // namespace qlx::studio
