#pragma once
// The summary chart of a report: every curve of the series as a line of a
// Qt chart, drawn as vector graphics into a rectangle of a page.

#include "studio/app/SeriesReport.h"

#include <QRectF>

class QPainter;

namespace qlx::studio {

// The legend names the curves ("#1", "#2", ...) up to this many; beyond it
// would hide the chart.
constexpr int MaxCurvesInLegend = 20;

void PaintSummaryChart(QPainter& APainter, const QRectF& ATarget, const TSeriesReportContent& AContent);

} // namespace qlx::studio
