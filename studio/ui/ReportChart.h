#pragma once
// The summary chart of a report: every curve of the series drawn as vector
// graphics into a rectangle of a page. Up to MaxCurvesInLegend curves are
// lines of a Qt chart with their legend; more are painted straight onto the
// chart's plot area in the window's colours, a little transparent so that
// where many run the picture is darker (a chart of thousands of series would take
// minutes to lay out).

#include "studio/app/SeriesReport.h"

#include <QRectF>
#include <functional>

class QPainter;

namespace qlx::studio {

// The legend names the curves ("#1", "#2", ...) up to this many; beyond it
// would hide the chart.
constexpr int MaxCurvesInLegend = 20;

// AGoOn is asked now and then while many curves are painted; false stops
// the painting.
void PaintSummaryChart(QPainter& APainter, const QRectF& ATarget, const TSeriesReportContent& AContent,
                       const std::function<bool()>& AGoOn = [] { return true; });

} // namespace qlx::studio
