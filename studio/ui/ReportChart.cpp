#include "studio/ui/ReportChart.h"

#include "studio/ui/CurveColours.h"
#include "studio/ui/CurveSimplification.h"
#include "studio/ui/ReportLayout.h"
#include "studio/ui/XYChartView.h"
#include <QChart>
#include <QGraphicsScene>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>
#include <algorithm>

namespace qlx::studio {
namespace {

// The chart is laid out as on a screen this wide and scaled onto the page,
// so its fonts and lines keep the proportions of the window's charts.
constexpr qreal LayoutWidth = 760;
constexpr qreal LineWidth = 1.2;
// A point nearer than this share of a curve's width and height to the line
// through its neighbours is left out: on paper 0.1 mm at the most, far below
// what a printer's line shows, and a hundred curves of 2000 points then make
// a small file that opens at once.
constexpr double PrintTolerance = 0.0005;

} // namespace

void PaintSummaryChart(QPainter& APainter, const QRectF& ATarget, const TSeriesReportContent& AContent)
{
    QGraphicsScene scene;
    auto* chart = new QChart;
    scene.addItem(chart);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setLocalizeNumbers(true);
    chart->setLocale(ChartNumberLocale());
    chart->setBackgroundRoundness(0);
    chart->setDropShadowEnabled(false);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->legend()->setAlignment(Qt::AlignTop);
    chart->legend()->setVisible(!AContent.Curves.empty() && AContent.Curves.size() <= MaxCurvesInLegend);

    auto* axisX = new QValueAxis;
    auto* axisY = new QValueAxis;
    axisX->setTitleText(AContent.DeflectionAxisTitle);
    axisY->setTitleText(AContent.ForceAxisTitle);
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);

    // From the origin to the furthest point, as the window's summary shows it.
    qreal minX = 0, maxX = 1, minY = 0, maxY = 0.1;
    for (std::size_t k = 0; k < AContent.Curves.size(); ++k) {
        QList<QPointF> points;
        points.reserve(qsizetype(AContent.Curves[k].size()));
        for (const TDataPoint& point : AContent.Curves[k]) {
            points.append(QPointF(point.Deflection, point.Force));
            minX = std::min<qreal>(minX, point.Deflection);
            maxX = std::max<qreal>(maxX, point.Deflection);
            minY = std::min<qreal>(minY, point.Force);
            maxY = std::max<qreal>(maxY, point.Force);
        }
        auto* series = new QLineSeries;
        series->setName(QStringLiteral("#%1").arg(k + 1));
        series->replace(SimplifiedForDrawing(points, PrintTolerance));
        chart->addSeries(series);
        series->attachAxis(axisX);
        series->attachAxis(axisY);
        QPen pen = series->pen();
        pen.setColor(CurveColour(int(k) + 1)); // as in the window's summary
        pen.setWidthF(LineWidth);
        series->setPen(pen);
    }
    axisX->setRange(minX, maxX);
    axisY->setRange(minY, maxY);
    axisX->applyNiceNumbers();
    axisY->applyNiceNumbers();
    for (QValueAxis* axis : {axisX, axisY}) {
        axis->setLabelsFont(WithoutLigatures(axis->labelsFont()));
        axis->setTitleFont(WithoutLigatures(axis->titleFont()));
    }
    chart->legend()->setFont(WithoutLigatures(chart->legend()->font()));

    const QSizeF layout(LayoutWidth, LayoutWidth * ATarget.height() / ATarget.width());
    chart->resize(layout);
    scene.setSceneRect(QRectF(QPointF(0, 0), layout));
    APainter.save();
    APainter.setRenderHint(QPainter::Antialiasing);
    scene.render(&APainter, ATarget, scene.sceneRect(), Qt::KeepAspectRatio);
    APainter.restore();
}

} // namespace qlx::studio
