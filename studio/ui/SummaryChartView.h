#pragma once
// The summary chart: one line per measurement, tagged with its number and
// titled "#n" in the legend at the top, each fruit in a colour of its own
// (CurveColours.h). A click on a line or on a legend entry names the
// measurement; the selected one is drawn thicker and on top, its legend
// entry in bold. Beyond MaxLegendLines lines the legend is hidden: it would
// cover the chart, and laying out thousands of entries would hold the
// window up with every drawing.

#include "studio/app/MainFormCharts.h"
#include "studio/ui/XYChartView.h"

#include <optional>

class QLegendMarker;
class QLineSeries;

namespace qlx::studio {

class SummaryChartView final : public XYChartView, public ISummaryChart {
    Q_OBJECT
public:
    // As many entries as the legend shows readably (the report's legend too).
    static constexpr int MaxLegendLines = 20;

    explicit SummaryChartView(QWidget* AParent = nullptr);

    int LineCount() const override { return int(lines().size()); }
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
    QLegendMarker* legendMarker(int ATag) const;

signals:
    void lineClicked(int ATag);
    // The tag of the legend entry clicked.
    void legendClicked(std::optional<int> ATag);

private:
    void ShowLegendWhileReadable();
    // The highlight is the chart's last series, so it is drawn on top.
    void KeepHighlightOnTop();
    void DrawHighlight();
    QLineSeries* lineOf(int ATag) const;

    std::vector<int> FTags;
    bool FShownBeforeHold = false;
    bool FHeld = false;
    QLineSeries* FHighlight;
    int FSelectedTag = 0;
};

} // namespace qlx::studio
