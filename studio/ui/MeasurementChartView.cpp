/*
 * Shows the selected measurement as SeriesCount line series in an XYChartView and serves
 * IMeasurementChart through them. The interface counts series from 1, and each call maps index
 * AIndex to entry AIndex - 1 of lines(). Legend visibility is set by hiding or showing a series'
 * markers, so a hidden series still draws. A left double click is reported as doubleClicked and
 * then passed on to the base view.
 */
#include "studio/ui/MeasurementChartView.h"

#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>

namespace qlx::studio {

MeasurementChartView::MeasurementChartView(QWidget* AParent)
    : XYChartView(QStringLiteral("ChartMeasurement"), false, AParent)
{
    setAccessibleName(tr("Measurement chart"));
    setAccessibleDescription(tr("Force over deflection of the selected measurement with its regression lines; "
                                "double click shows the measurement protocol"));
    chart()->legend()->setAlignment(Qt::AlignTop);
    // Series are numbered from 1. Series 3 is drawn red and series 4 green, and every series
    // starts with no name and no legend marker shown.
    for (int index = 1; index <= SeriesCount; ++index) {
        QtChartSeries& line = addLine(QStringLiteral("Series%1").arg(index));
        if (index == 3 || index == 4) {
            QPen pen = line.series()->pen();
            pen.setColor(index == 3 ? QColor(Qt::red) : QColor(0, 255, 128));
            line.series()->setPen(pen);
        }
        SetSeriesLegend(index, false, QString());
    }
}

IXYChartSeries& MeasurementChartView::Series(int AIndex)
{
    // AIndex 1 maps to lines() entry 0; valid indices run from 1 to SeriesCount.
    return *lines().at(std::size_t(AIndex - 1));
}

void MeasurementChartView::SetSeriesLegend(int AIndex, bool AShowInLegend, const QString& ATitle)
{
    QLineSeries* series = lines().at(std::size_t(AIndex - 1))->series();
    series->setName(ATitle);
    // Only the markers are hidden, so the line itself stays drawn when it is left out of the
    // legend.
    for (QLegendMarker* marker : chart()->legend()->markers(series))
        marker->setVisible(AShowInLegend);
}

bool MeasurementChartView::isShownInLegend(int AIndex) const
{
    const auto markers = chart()->legend()->markers(lines().at(std::size_t(AIndex - 1))->series());
    // Reads the first marker; a series with no markers counts as not shown.
    return !markers.isEmpty() && markers.front()->isVisible();
}

void MeasurementChartView::mouseDoubleClickEvent(QMouseEvent* AEvent)
{
    if (AEvent->button() == Qt::LeftButton)
        emit doubleClicked();
    // Passed on for every button, so the base view still gets the double click.
    XYChartView::mouseDoubleClickEvent(AEvent);
}

} // namespace qlx::studio
