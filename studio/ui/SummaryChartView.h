#pragma once
// The summary chart: one line per measurement, tagged with its number and
// titled "#n" in the legend at the top, each fruit in a colour of its own
// (CurveColours.h). A click on a line or on a legend entry names the
// measurement; the selected one is drawn thicker and on top, its legend
// entry in bold. The newest MaxLegendLines lines are the chart's own
// series, each with its legend entry; older lines join a picture under them
// (SummaryLinesLayer) and share one legend entry "#1 … #k", so a series of
// thousands adds and draws a line as quickly as the first ones, and the
// legend stays readable.

#include "studio/app/MainFormCharts.h"
#include "studio/ui/XYChartView.h"

#include <QList>
#include <QPointF>
#include <optional>

class QLegendMarker;
class QLineSeries;

namespace qlx::studio {

class SummaryLinesLayer;

class SummaryChartView final : public XYChartView, public ISummaryChart {
    Q_OBJECT
public:
    // As many entries of their own as the legend shows readably (the
    // report's legend too).
    static constexpr int MaxLegendLines = 20;

    explicit SummaryChartView(QWidget* AParent = nullptr);

    int LineCount() const override;
    IXYChartSeries& AddLine(int ATag, const QString& ATitle) override;
    void RemoveLastLine() override;
    // Held, the chart is hidden with its place kept: the panel shows blank
    // instead of a picture that is not drawn anew.
    void HoldDrawing(bool AHold) override;

    // The line with this tag is drawn highlighted; none with 0.
    void setSelectedLine(int ATag);
    int selectedLine() const { return FSelectedTag; }
    // The highlight: a copy of the selected line drawn over all others.
    QLineSeries* highlight() const { return FHighlight; }

    // The tag of a line, none for a series that is no line of this chart.
    std::optional<int> tagOf(const QAbstractSeries* ASeries) const;
    // The legend entry of a line with one of its own.
    QLegendMarker* legendMarker(int ATag) const;
    // The one legend entry of the lines in the picture; hidden without them.
    QLegendMarker* olderLinesMarker() const;
    const SummaryLinesLayer& olderLines() const { return *FOlderLines; }

signals:
    void lineClicked(int ATag);
    // The tag of the legend entry clicked.
    void legendClicked(std::optional<int> ATag);

protected:
    bool keepsRange() const override { return LineCount() > 0; }
    void mouseReleaseEvent(QMouseEvent* AEvent) override;

private:
    // The highlight is the chart's last series, so it is drawn on top.
    void KeepHighlightOnTop();
    void DrawHighlight();
    // The drawn points of the line with this tag; none for no such line.
    std::optional<QList<QPointF>> pointsOf(int ATag) const;
    QLineSeries* lineOf(int ATag) const;
    void MoveOldestLineToPicture();
    void ShowOlderLinesEntry();
    void PlaceOlderLines();

    std::vector<int> FTags; // of the chart's own series
    SummaryLinesLayer* FOlderLines;
    QLineSeries* FOlderLinesEntry; // without points: its legend entry only
    bool FLineClicked = false;
    bool FShownBeforeHold = false;
    bool FHeld = false;
    QLineSeries* FHighlight;
    int FSelectedTag = 0;
};

} // namespace qlx::studio
