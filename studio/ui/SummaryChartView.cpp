#include "studio/ui/SummaryChartView.h"

#include "studio/ui/CurveColours.h"

#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>

namespace qlx::studio {

namespace {

constexpr int LineWidth = 2;
constexpr int HighlightWidth = 4;

} // namespace

SummaryChartView::SummaryChartView(QWidget* AParent)
    : XYChartView(QStringLiteral("ChartSummary"), true, AParent)
    , FHighlight(new QLineSeries)
{
    setAccessibleName(tr("Summary chart"));
    setAccessibleDescription(tr("One line per measurement of the series; click a line or its legend entry to "
                                "select that measurement"));
    chart()->legend()->setAlignment(Qt::AlignTop);
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    FHighlight->setObjectName(QStringLiteral("ChartSummaryHighlight"));
    KeepHighlightOnTop();
}

void SummaryChartView::KeepHighlightOnTop()
{
    if (FHighlight->chart())
        chart()->removeSeries(FHighlight);
    chart()->addSeries(FHighlight);
    for (QAbstractAxis* axis : chart()->axes())
        FHighlight->attachAxis(axis);
    for (QLegendMarker* marker : chart()->legend()->markers(FHighlight))
        marker->setVisible(false);
}

void SummaryChartView::setSelectedLine(int ATag)
{
    if (ATag == FSelectedTag)
        return;
    FSelectedTag = ATag;
    for (std::size_t i = 0; i < FTags.size(); ++i)
        for (QLegendMarker* marker : chart()->legend()->markers(lines()[i]->series())) {
            QFont font = marker->font();
            font.setBold(FTags[i] == ATag);
            marker->setFont(font);
        }
    DrawHighlight();
}

void SummaryChartView::DrawHighlight()
{
    // Held, nothing is drawn: a stored series of thousands of lines gets its
    // highlight once, at the end.
    if (FHeld)
        return;
    QLineSeries* selected = lineOf(FSelectedTag);
    if (!selected) {
        FHighlight->clear();
        return;
    }
    QPen pen = selected->pen();
    pen.setWidth(HighlightWidth);
    FHighlight->setPen(pen);
    FHighlight->replace(selected->points());
    if (chart()->series().constLast() != FHighlight)
        KeepHighlightOnTop();
}

QLineSeries* SummaryChartView::lineOf(int ATag) const
{
    for (std::size_t i = 0; i < FTags.size(); ++i)
        if (FTags[i] == ATag)
            return lines()[i]->series();
    return nullptr;
}

void SummaryChartView::HoldDrawing(bool AHold)
{
    FHeld = AHold;
    if (AHold) {
        FShownBeforeHold = !isHidden();
        hide();
        return;
    }
    DrawHighlight();
    if (FShownBeforeHold)
        show();
}

IXYChartSeries& SummaryChartView::AddLine(int ATag, const QString& ATitle)
{
    QtChartSeries& line = addLine(ATitle);
    FTags.push_back(ATag);
    QLineSeries* series = line.series();
    QPen pen = series->pen();
    pen.setColor(CurveColour(ATag));
    pen.setWidth(LineWidth);
    series->setPen(pen);
    // The points come when the event loop next runs: a selected line's
    // highlight follows them.
    connect(series, &QLineSeries::pointsReplaced, this, [this, series] {
        if (series == lineOf(FSelectedTag))
            DrawHighlight();
    });
    connect(series, &QLineSeries::clicked, this, [this, series] {
        if (const std::optional<int> tag = tagOf(series))
            emit lineClicked(*tag);
    });
    for (QLegendMarker* marker : chart()->legend()->markers(series))
        connect(marker, &QLegendMarker::clicked, this, [this, series] { emit legendClicked(tagOf(series)); });
    ShowLegendWhileReadable();
    return line;
}

void SummaryChartView::ShowLegendWhileReadable()
{
    chart()->legend()->setVisible(LineCount() <= MaxLegendLines);
}

void SummaryChartView::RemoveLastLine()
{
    if (FTags.empty())
        return;
    const bool wasSelected = FTags.back() == FSelectedTag;
    FTags.pop_back();
    removeLastLine();
    if (wasSelected)
        DrawHighlight();
    ShowLegendWhileReadable();
}

std::optional<int> SummaryChartView::tagOf(const QAbstractSeries* ASeries) const
{
    if (ASeries == FHighlight)
        return FSelectedTag ? std::optional<int>(FSelectedTag) : std::nullopt;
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

} // namespace qlx::studio
