#pragma once
// The older lines of the summary chart as one picture under the chart's own
// series: each line is painted once into the picture when it joins, and a
// frame shows the picture whole, so neither a new line nor a frame costs
// more with a longer series. The picture is painted anew only when the axes
// or the plot area change. The lines' points (those drawn) stay here for
// that and for finding the line under a click.

#include "studio/ui/QtChartSeries.h"

#include <QColor>
#include <QGraphicsObject>
#include <QImage>
#include <QList>
#include <QPointF>
#include <optional>
#include <vector>

namespace qlx::studio {

class SummaryLinesLayer final : public QGraphicsObject {
    Q_OBJECT
public:
    struct Line {
        int Tag = 0;
        QColor Colour;
        QList<QPointF> Points; // in the axes' units
    };

    explicit SummaryLinesLayer(int ALineWidth, QGraphicsItem* AParent = nullptr);

    // Where the plot area is and which ranges its axes show.
    void setPlot(const QRectF& AArea, const ChartExtent& ARanges);
    void add(Line ALine);
    void removeLast();
    void clear();
    std::size_t count() const { return FLines.size(); }
    const Line& line(std::size_t AIndex) const { return FLines[AIndex]; }
    // The tag of the line nearest to a point of the plot area (in this
    // item's coordinates), when one passes within ARadius pixels.
    std::optional<int> lineAt(const QPointF& APosition, qreal ARadius) const;

    QRectF boundingRect() const override;
    void paint(QPainter* APainter, const QStyleOptionGraphicsItem* AOption, QWidget* AWidget) override;

private:
    QPointF toPixels(const QPointF& AValue) const;
    void paintLine(QPainter& APainter, const Line& ALine) const;
    void paintPicture(qreal APixelRatio);

    std::vector<Line> FLines;
    QRectF FArea;
    ChartExtent FRanges{0, 1, 0, 1};
    int FLineWidth;
    QImage FPicture;
    std::size_t FPainted = 0; // lines already in the picture
    bool FStale = true;       // the picture must be painted anew
};

} // namespace qlx::studio
