#include "studio/ui/XYChartView.h"

#include <QLineSeries>
#include <QValueAxis>

namespace qlx::studio {

QLocale ChartNumberLocale()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

XYChartView::XYChartView(const QString& AObjectName, bool AAxesOnlyGrow, QWidget* AParent)
    : QChartView(AParent)
    , FAxisX(new QValueAxis)
    , FAxisY(new QValueAxis)
    , FAxesOnlyGrow(AAxesOnlyGrow)
{
    setObjectName(AObjectName);
    setRenderHint(QPainter::Antialiasing, false);
    QChart* plot = chart();
    plot->setTitle(QString());
    plot->setMargins(QMargins(4, 4, 4, 4));
    plot->setBackgroundRoundness(0);
    plot->setAnimationOptions(QChart::NoAnimation);
    plot->setLocalizeNumbers(true);
    plot->setLocale(ChartNumberLocale());
    FAxisX->setTitleText(QStringLiteral("Deflection /mm"));
    FAxisY->setTitleText(QStringLiteral("Force /kg"));
    for (QValueAxis* axis : {FAxisX, FAxisY}) {
        axis->setRange(0, 1);
        axis->setLabelFormat(QStringLiteral("%.4g"));
    }
    plot->addAxis(FAxisX, Qt::AlignBottom);
    plot->addAxis(FAxisY, Qt::AlignLeft);
}

QtChartSeries& XYChartView::addLine(const QString& AName)
{
    auto* series = new QLineSeries;
    series->setName(AName);
    chart()->addSeries(series);
    series->attachAxis(FAxisX);
    series->attachAxis(FAxisY);
    QPen pen = series->pen(); // the theme's colour for the next line
    pen.setWidth(2);
    series->setPen(pen);
    FLines.push_back(std::make_unique<QtChartSeries>(series, [this] { fitAxes(); }));
    return *FLines.back();
}

void XYChartView::removeLastLine()
{
    if (FLines.empty())
        return;
    QLineSeries* series = FLines.back()->series();
    FLines.pop_back();
    chart()->removeSeries(series);
    delete series;
    fitAxes();
}

void XYChartView::removeFirstLine()
{
    if (FLines.empty())
        return;
    QLineSeries* series = FLines.front()->series();
    FLines.erase(FLines.begin());
    chart()->removeSeries(series);
    delete series;
}

ChartExtent XYChartView::axesRanges() const
{
    return {FAxisX->min(), FAxisX->max(), FAxisY->min(), FAxisY->max()};
}

void XYChartView::flush()
{
    for (const auto& line : FLines)
        line->flush();
}

void XYChartView::fitAxes()
{
    // From the origin to the furthest point, so that curves compare at a glance.
    ChartExtent wanted{0, 0, 0, 0};
    for (const auto& line : FLines) {
        if (!line->hasPoints())
            continue;
        const ChartExtent extent = line->extent();
        wanted.minX = std::min(wanted.minX, extent.minX);
        wanted.maxX = std::max(wanted.maxX, extent.maxX);
        wanted.minY = std::min(wanted.minY, extent.minY);
        wanted.maxY = std::max(wanted.maxY, extent.maxY);
    }
    wanted.maxX = std::max(wanted.maxX, wanted.minX + 1.0);
    wanted.maxY = std::max(wanted.maxY, wanted.minY + 0.1);
    if (FAxesOnlyGrow && keepsRange()) {
        // Lines within the range shown leave it as it is: a new line then
        // makes no other line be laid out anew.
        const ChartExtent shown = axesRanges();
        if (wanted.minX >= shown.minX && wanted.maxX <= shown.maxX && wanted.minY >= shown.minY
            && wanted.maxY <= shown.maxY)
            return;
        wanted.minX = std::min(wanted.minX, shown.minX);
        wanted.maxX = std::max(wanted.maxX, shown.maxX);
        wanted.minY = std::min(wanted.minY, shown.minY);
        wanted.maxY = std::max(wanted.maxY, shown.maxY);
    }
    if (wanted == FFitted)
        return; // the other lines need no new layout
    FFitted = wanted;
    SetNiceRange(*FAxisX, wanted.minX, wanted.maxX);
    SetNiceRange(*FAxisY, wanted.minY, wanted.maxY);
}

void XYChartView::SetNiceRange(QValueAxis& AAxis, double AMin, double AMax)
{
    // Worked out on an axis outside the chart first: a curve that grows
    // within the axis' nice range (the running curve, 25 times a second)
    // then costs the chart no new layout.
    FNiceNumbers.setTickCount(AAxis.tickCount());
    FNiceNumbers.setRange(AMin, AMax);
    FNiceNumbers.applyNiceNumbers();
    if (FNiceNumbers.min() == AAxis.min() && FNiceNumbers.max() == AAxis.max()
        && FNiceNumbers.tickCount() == AAxis.tickCount())
        return;
    AAxis.setRange(AMin, AMax);
    AAxis.applyNiceNumbers();
}

} // namespace qlx::studio
