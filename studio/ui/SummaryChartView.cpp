/*
 * Keeps the newest lines as the chart's own QLineSeries and moves older ones into a
 * SummaryLinesLayer picture. FTags holds each series' tag at the same index as lines(). The
 * selected tag is shown by copying its points, from either store, into FHighlight, a series kept
 * last in the chart so it paints over the rest. A click becomes lineClicked in one of three ways:
 * a series' clicked signal, the highlight's clicked signal, or, when neither fired during
 * mouseReleaseEvent, a hit test on the picture.
 */
#include "studio/ui/SummaryChartView.h"

#include "studio/ui/CurveColours.h"
#include "studio/ui/SummaryLinesLayer.h"

#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QValueAxis>

namespace qlx::studio {
namespace {

// Both widths are pixels; the highlight is wider so that the copy covers the selected line it lies
// on.
constexpr int LineWidth = 2;
constexpr int HighlightWidth = 4;
// How near a click must come to a line of the picture to select it.
constexpr qreal ClickRadius = 4;
// Between the grid and the chart's series.
constexpr qreal OlderLinesZValue = 3.5;

} // namespace

// The layer is a child item of the chart, so it moves with the chart; the chart takes the two
// QLineSeries in addSeries below.
SummaryChartView::SummaryChartView(QWidget* AParent)
    : XYChartView(QStringLiteral("ChartSummary"), true, AParent)
    , FOlderLines(new SummaryLinesLayer(LineWidth, chart()))
    , FOlderLinesEntry(new QLineSeries)
    , FHighlight(new QLineSeries)
{
    setAccessibleName(tr("Summary chart"));
    setAccessibleDescription(tr("One line per measurement of the series; click a line or its legend entry to "
                                "select that measurement"));
    chart()->legend()->setAlignment(Qt::AlignTop);
    // Keeping the size while hidden lets HoldDrawing hide the view without the layout closing up
    // its place.
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);

    // The picture is placed again whenever the plot area or any value axis' range changes, so its
    // pixels stay aligned with the axes.
    FOlderLines->setZValue(OlderLinesZValue);
    connect(chart(), &QChart::plotAreaChanged, this, &SummaryChartView::PlaceOlderLines);
    for (QAbstractAxis* axis : chart()->axes())
        if (auto* values = qobject_cast<QValueAxis*>(axis))
            connect(values, &QValueAxis::rangeChanged, this, &SummaryChartView::PlaceOlderLines);

    // First, so that it leads the legend.
    FOlderLinesEntry->setObjectName(QStringLiteral("ChartSummaryOlderLines"));
    // The entry series holds no points, so only its legend marker ever shows; it is attached to
    // every axis like the real lines.
    chart()->addSeries(FOlderLinesEntry);
    for (QAbstractAxis* axis : chart()->axes())
        FOlderLinesEntry->attachAxis(axis);
    FOlderLinesEntry->setPen(QPen(Qt::gray, LineWidth));
    // The shared entry stands for many lines, so its click carries no tag.
    for (QLegendMarker* marker : chart()->legend()->markers(FOlderLinesEntry))
        connect(marker, &QLegendMarker::clicked, this, [this] { emit legendClicked(std::nullopt); });
    // No lines are in the picture yet, so this hides the entry's marker.
    ShowOlderLinesEntry();
    PlaceOlderLines();

    FHighlight->setObjectName(QStringLiteral("ChartSummaryHighlight"));
    // A click on the highlight counts as a click on the selected line; FLineClicked tells
    // mouseReleaseEvent that the click is taken. With tag 0 nothing is emitted.
    connect(FHighlight, &QLineSeries::clicked, this, [this] {
        if (FSelectedTag) {
            FLineClicked = true;
            emit lineClicked(FSelectedTag);
        }
    });
    KeepHighlightOnTop();
}

int SummaryChartView::LineCount() const
{
    // Counts the picture's lines plus the chart's own; for example, after 25 adds there are 5 in
    // the picture and 20 series.
    return int(FOlderLines->count() + lines().size());
}

void SummaryChartView::KeepHighlightOnTop()
{
    // Removing and adding again moves the highlight to the end of the series list; the axes and
    // the hidden marker must be set again after each addSeries.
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
    // Repeating the current tag skips the marker and highlight work.
    if (ATag == FSelectedTag)
        return;
    FSelectedTag = ATag;
    // Only the chart's own series have markers, so a tag in the picture leaves every marker plain,
    // though pointsOf still finds its points for the highlight.
    for (std::size_t i = 0; i < FTags.size(); ++i)
        for (QLegendMarker* marker : chart()->legend()->markers(lines()[i]->series())) {
            QFont font = marker->font();
            font.setBold(FTags[i] == ATag);
            marker->setFont(font);
        }
    DrawHighlight();
}

// Copies the selected line's points into FHighlight; with tag 0 or a tag no line carries, the
// highlight is emptied.
void SummaryChartView::DrawHighlight()
{
    // Held, nothing is drawn: a stored series of thousands of lines gets its
    // highlight once, at the end.
    if (FHeld)
        return;
    const std::optional<QList<QPointF>> points = pointsOf(FSelectedTag);
    if (!points) {
        FHighlight->clear();
        return;
    }
    // The colour comes from the tag, as the line's own pen does in AddLine, so the highlight
    // matches it but is wider.
    FHighlight->setPen(QPen(CurveColour(FSelectedTag), HighlightWidth));
    FHighlight->replace(*points);
    // Series added by AddLine after the highlight push it off the end; adding it again puts it
    // back on top.
    if (chart()->series().constLast() != FHighlight)
        KeepHighlightOnTop();
}

std::optional<QList<QPointF>> SummaryChartView::pointsOf(int ATag) const
{
    if (QLineSeries* series = lineOf(ATag))
        return series->points();
    // The picture's lines are the oldest, in the order of their tags.
    const std::size_t count = FOlderLines->count();
    // Fast path: when tags run 1, 2, 3 in order, tag n sits at index n-1 (tag 7 at index 6).
    // Otherwise a linear scan follows. The ATag >= 1 test keeps the index from going negative.
    if (ATag >= 1 && std::size_t(ATag) <= count && FOlderLines->line(std::size_t(ATag - 1)).Tag == ATag)
        return FOlderLines->line(std::size_t(ATag - 1)).Points;
    for (std::size_t i = 0; i < count; ++i)
        if (FOlderLines->line(i).Tag == ATag)
            return FOlderLines->line(i).Points;
    return std::nullopt;
}

QLineSeries* SummaryChartView::lineOf(int ATag) const
{
    // FTags[i] pairs with lines()[i]; the search covers at most MaxLegendLines entries.
    for (std::size_t i = 0; i < FTags.size(); ++i)
        if (FTags[i] == ATag)
            return lines()[i]->series();
    return nullptr;
}

void SummaryChartView::HoldDrawing(bool AHold)
{
    FHeld = AHold;
    if (AHold) {
        // Remembers whether the view was shown, so that releasing does not show a view hidden for
        // another reason.
        FShownBeforeHold = !isHidden();
        hide();
        return;
    }
    // The highlight that was skipped while held is drawn once now.
    DrawHighlight();
    if (FShownBeforeHold)
        show();
}

IXYChartSeries& SummaryChartView::AddLine(int ATag, const QString& ATitle)
{
    // With 20 series present, the 21st add first moves the oldest into the picture, so the chart
    // never holds more than MaxLegendLines series.
    if (int(lines().size()) >= MaxLegendLines)
        MoveOldestLineToPicture();
    QtChartSeries& line = addLine(ATitle);
    // The tag is pushed in step with addLine so that FTags stays index-aligned with lines().
    FTags.push_back(ATag);
    QLineSeries* series = line.series();
    series->setPen(QPen(CurveColour(ATag), LineWidth));
    // The points come when the event loop next runs: a selected line's
    // highlight follows them.
    connect(series, &QLineSeries::pointsReplaced, this, [this, series] {
        if (series == lineOf(FSelectedTag))
            DrawHighlight();
    });
    // Setting FLineClicked stops mouseReleaseEvent from also testing the picture for this same
    // click.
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
    // lines().front() is the oldest series; its tag, pen colour and points are copied into the
    // layer before the series is removed.
    QtChartSeries& oldest = *lines().front();
    oldest.flush(); // points still on their way are drawn too
    FOlderLines->add({FTags.front(), oldest.series()->pen().color(), oldest.series()->points()});
    // FTags drops its front together with removeFirstLine, keeping both aligned.
    FTags.erase(FTags.begin());
    removeFirstLine();
    // Renames the shared entry, for example to "#1 … #5" once five lines are in the picture.
    ShowOlderLinesEntry();
}

void SummaryChartView::RemoveLastLine()
{
    if (LineCount() == 0)
        return;
    // Whether the last line is selected is decided before removal: the last line is the newest
    // series or, when no series remain, the picture's last line.
    const bool wasSelected = (FTags.empty() ? FOlderLines->line(FOlderLines->count() - 1).Tag : FTags.back())
        == FSelectedTag;
    // Series go first; picture lines are never moved back into series, so once all series are
    // gone, removals take picture lines.
    if (!FTags.empty()) {
        FTags.pop_back();
        removeLastLine();
    } else {
        FOlderLines->removeLast();
        ShowOlderLinesEntry();
    }
    // The selected tag is now gone, so DrawHighlight empties the highlight.
    if (wasSelected)
        DrawHighlight();
}

void SummaryChartView::ShowOlderLinesEntry()
{
    const std::size_t older = FOlderLines->count();
    // One line gives "#1" and k lines give "#1 … #k"; with none the name stays and only the marker
    // is hidden.
    if (older > 0)
        FOlderLinesEntry->setName(older == 1 ? QStringLiteral("#1") : QStringLiteral("#1 … #%1").arg(older));
    for (QLegendMarker* marker : chart()->legend()->markers(FOlderLinesEntry))
        marker->setVisible(older > 0);
}

void SummaryChartView::PlaceOlderLines()
{
    // The layer repaints only if the area or the ranges actually changed.
    FOlderLines->setPlot(chart()->plotArea(), axesRanges());
}

void SummaryChartView::mouseReleaseEvent(QMouseEvent* AEvent)
{
    // A line of the chart's own series answers first; it is drawn on top.
    FLineClicked = false;
    XYChartView::mouseReleaseEvent(AEvent);
    // Only left clicks that no series took go on to the picture.
    if (FLineClicked || AEvent->button() != Qt::LeftButton)
        return;
    // Maps the view position through the scene into chart coordinates, the ones plotArea is given
    // in.
    const QPointF position = chart()->mapFromScene(mapToScene(AEvent->position().toPoint()));
    // Clicks outside the plot area are ignored even if they fall within the radius of a line's
    // end.
    if (!chart()->plotArea().contains(position))
        return;
    if (const std::optional<int> tag = FOlderLines->lineAt(position, ClickRadius))
        emit lineClicked(*tag);
}

std::optional<int> SummaryChartView::tagOf(const QAbstractSeries* ASeries) const
{
    // The highlight maps to the selected tag; with no selection there is no tag.
    if (ASeries == FHighlight)
        return FSelectedTag ? std::optional<int>(FSelectedTag) : std::nullopt;
    // Only the chart's own series are searched; lines in the picture have no series.
    for (std::size_t i = 0; i < lines().size(); ++i)
        if (lines()[i]->series() == ASeries)
            return FTags[i];
    return std::nullopt;
}

QLegendMarker* SummaryChartView::legendMarker(int ATag) const
{
    // Only lines with a series of their own have a marker; a tag in the picture gets nullptr.
    if (QLineSeries* series = lineOf(ATag)) {
        const auto markers = chart()->legend()->markers(series);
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
