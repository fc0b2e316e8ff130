#include "studio/ui/SummaryChartView.h"

#include "studio/ui/SummaryLinesLayer.h"

#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QValueAxis>

namespace qlx::studio {
namespace {

constexpr int LineWidth = 2;
// How near a click must come to a line of the picture to select it.
constexpr qreal ClickRadius = 4;
// Between the grid and the chart's series.
constexpr qreal OlderLinesZValue = 3.5;

} // namespace

SummaryChartView::SummaryChartView(QWidget* AParent)
    : XYChartView(QStringLiteral("ChartSummary"), true, AParent)
    , FOlderLines(new SummaryLinesLayer(LineWidth, chart()))
    , FOlderLinesEntry(new QLineSeries)
{
    setAccessibleName(tr("Summary chart"));
    setAccessibleDescription(tr("One line per measurement of the series; click a line or its legend entry to "
                                "select that measurement"));
    chart()->legend()->setAlignment(Qt::AlignTop);
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);

    FOlderLines->setZValue(OlderLinesZValue);
    connect(chart(), &QChart::plotAreaChanged, this, &SummaryChartView::PlaceOlderLines);
    for (QAbstractAxis* axis : chart()->axes())
        if (auto* values = qobject_cast<QValueAxis*>(axis))
            connect(values, &QValueAxis::rangeChanged, this, &SummaryChartView::PlaceOlderLines);

    // First, so that it leads the legend.
    FOlderLinesEntry->setObjectName(QStringLiteral("ChartSummaryOlderLines"));
    chart()->addSeries(FOlderLinesEntry);
    for (QAbstractAxis* axis : chart()->axes())
        FOlderLinesEntry->attachAxis(axis);
    FOlderLinesEntry->setPen(QPen(Qt::gray, LineWidth));
    for (QLegendMarker* marker : chart()->legend()->markers(FOlderLinesEntry))
        connect(marker, &QLegendMarker::clicked, this, [this] { emit legendClicked(std::nullopt); });
    ShowOlderLinesEntry();
    PlaceOlderLines();
}

int SummaryChartView::LineCount() const
{
    return int(FOlderLines->count() + lines().size());
}

void SummaryChartView::HoldDrawing(bool AHold)
{
    if (AHold) {
        FShownBeforeHold = !isHidden();
        hide();
    } else if (FShownBeforeHold) {
        show();
    }
}

IXYChartSeries& SummaryChartView::AddLine(int ATag, const QString& ATitle)
{
    if (int(lines().size()) >= MaxLegendLines)
        MoveOldestLineToPicture();
    QtChartSeries& line = addLine(ATitle);
    FTags.push_back(ATag);
    QLineSeries* series = line.series();
    QPen pen = series->pen();
    pen.setWidth(LineWidth);
    series->setPen(pen);
    connect(series, &QLineSeries::clicked, this, [this, series] {
        if (const std::optional<int> tag = tagOf(series)) {
            FLineClicked = true;
            emit lineClicked(*tag);
        }
    });
    for (QLegendMarker* marker : chart()->legend()->markers(series))
        connect(marker, &QLegendMarker::clicked, this, [this, series] { emit legendClicked(tagOf(series)); });
    return line;
}

void SummaryChartView::MoveOldestLineToPicture()
{
    QtChartSeries& oldest = *lines().front();
    oldest.flush(); // points still on their way are drawn too
    FOlderLines->add({FTags.front(), oldest.series()->pen().color(), oldest.series()->points()});
    FTags.erase(FTags.begin());
    removeFirstLine();
    ShowOlderLinesEntry();
}

void SummaryChartView::RemoveLastLine()
{
    if (!FTags.empty()) {
        FTags.pop_back();
        removeLastLine();
    } else {
        FOlderLines->removeLast();
        ShowOlderLinesEntry();
    }
}

void SummaryChartView::ShowOlderLinesEntry()
{
    const std::size_t older = FOlderLines->count();
    if (older > 0)
        FOlderLinesEntry->setName(older == 1 ? QStringLiteral("#1") : QStringLiteral("#1 … #%1").arg(older));
    for (QLegendMarker* marker : chart()->legend()->markers(FOlderLinesEntry))
        marker->setVisible(older > 0);
}

void SummaryChartView::PlaceOlderLines()
{
    FOlderLines->setPlot(chart()->plotArea(), axesRanges());
}

void SummaryChartView::mouseReleaseEvent(QMouseEvent* AEvent)
{
    // A line of the chart's own series answers first; it is drawn on top.
    FLineClicked = false;
    XYChartView::mouseReleaseEvent(AEvent);
    if (FLineClicked || AEvent->button() != Qt::LeftButton)
        return;
    const QPointF position = chart()->mapFromScene(mapToScene(AEvent->position().toPoint()));
    if (!chart()->plotArea().contains(position))
        return;
    if (const std::optional<int> tag = FOlderLines->lineAt(position, ClickRadius))
        emit lineClicked(*tag);
}

std::optional<int> SummaryChartView::tagOf(const QAbstractSeries* ASeries) const
{
    for (std::size_t i = 0; i < lines().size(); ++i)
        if (lines()[i]->series() == ASeries)
            return FTags[i];
    return std::nullopt;
}

QLegendMarker* SummaryChartView::legendMarker(int ATag) const
{
    for (std::size_t i = 0; i < FTags.size(); ++i)
        if (FTags[i] == ATag) {
            const auto markers = chart()->legend()->markers(lines()[i]->series());
            return markers.isEmpty() ? nullptr : markers.front();
        }
    return nullptr;
}

QLegendMarker* SummaryChartView::olderLinesMarker() const
{
    const auto markers = chart()->legend()->markers(FOlderLinesEntry);
    return markers.isEmpty() ? nullptr : markers.front();
}

} // namespace qlx::studio
