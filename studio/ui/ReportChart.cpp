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

// How many curves are painted between two questions whether to go on.
constexpr std::size_t CurvesPerTurn = 250;

// The curves as lines over the chart's plot area, scaled onto the page as
// the scene is.
void PaintCurves(QPainter& APainter, const QRectF& ATarget, QChart& AChart, QLineSeries& AMapping,
                 const std::vector<QList<QPointF>>& ACurves, const std::function<bool()>& AGoOn)
{
    const QSizeF layout = AChart.size();
    const qreal scale = std::min(ATarget.width() / layout.width(), ATarget.height() / layout.height());
    const QPointF offset = ATarget.center() - QPointF(layout.width(), layout.height()) * scale / 2;
    const QRectF plot = AChart.plotArea();
    APainter.setClipRect(QRectF(offset + plot.topLeft() * scale, plot.size() * scale), Qt::IntersectClip);
    const QPointF origin = AChart.mapToPosition(QPointF(0, 0), &AMapping);
    const QPointF unit = AChart.mapToPosition(QPointF(1, 1), &AMapping) - origin;
    QList<QPointF> onPage;
    for (std::size_t k = 0; k < ACurves.size(); ++k) {
        if (k % CurvesPerTurn == 0 && k > 0 && !AGoOn())
            return;
        // In the window's colours, a little transparent: where many run, the
        // picture is darker.
        QColor colour = CurveColour(int(k) + 1);
        colour.setAlphaF(0.6);
        APainter.setPen(QPen(colour, LineWidth * scale));
        onPage.clear();
        for (const QPointF& point : ACurves[k])
            onPage.append(offset + (origin + QPointF(point.x() * unit.x(), point.y() * unit.y())) * scale);
        APainter.drawPolyline(onPage.constData(), int(onPage.size()));
    }
}

} // namespace

void PaintSummaryChart(QPainter& APainter, const QRectF& ATarget, const TSeriesReportContent& AContent,
                       const std::function<bool()>& AGoOn)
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
    const bool asSeries = AContent.Curves.size() <= MaxCurvesInLegend;
    chart->legend()->setVisible(!AContent.Curves.empty() && asSeries);

    auto* axisX = new QValueAxis;
    auto* axisY = new QValueAxis;
    axisX->setTitleText(AContent.DeflectionAxisTitle);
    axisY->setTitleText(AContent.ForceAxisTitle);
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);

    // From the origin to the furthest point, as the window's summary shows it.
    qreal minX = 0, maxX = 1, minY = 0, maxY = 0.1;
    std::vector<QList<QPointF>> drawn;
    drawn.reserve(AContent.Curves.size());
    for (const TDataPointsRef& curve : AContent.Curves) {
        QList<QPointF> points;
        points.reserve(qsizetype(curve->size()));
        for (const TDataPoint& point : *curve) {
            points.append(QPointF(point.Deflection, point.Force));
            minX = std::min<qreal>(minX, point.Deflection);
            maxX = std::max<qreal>(maxX, point.Deflection);
            minY = std::min<qreal>(minY, point.Force);
            maxY = std::max<qreal>(maxY, point.Force);
        }
        drawn.push_back(SimplifiedForDrawing(points, PrintTolerance));
    }
    // Without series of its own the chart maps values through one empty line.
    QLineSeries* mapping = asSeries ? nullptr : new QLineSeries;
    const auto addLine = [&](QLineSeries* ASeries) {
        chart->addSeries(ASeries);
        ASeries->attachAxis(axisX);
        ASeries->attachAxis(axisY);
        QPen pen = ASeries->pen();
        pen.setWidthF(LineWidth);
        ASeries->setPen(pen);
    };
    for (std::size_t k = 0; asSeries && k < drawn.size(); ++k) {
        auto* series = new QLineSeries;
        series->setName(QStringLiteral("#%1").arg(k + 1));
        series->replace(drawn[k]);
        addLine(series);
        QPen pen = series->pen();
        pen.setColor(CurveColour(int(k) + 1)); // as in the window's summary
        series->setPen(pen);
    }
    if (!asSeries)
        addLine(mapping);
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
    if (!asSeries)
        PaintCurves(APainter, ATarget, *chart, *mapping, drawn, AGoOn);
    APainter.restore();
}

} // namespace qlx::studio
