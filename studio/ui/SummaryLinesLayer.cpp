/*
 * Keeps the older lines as data and caches their drawing in an image the size of the plot area,
 * which paint() brings up to date and draws at the plot's top left. FPainted counts the lines
 * already in the image, so add() costs only the new line. setPlot, removeLast and clear set
 * FStale, and then the next paint clears the image and repaints every line. lineAt maps points the
 * same way toPixels does for drawing.
 */
#include "studio/ui/SummaryLinesLayer.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <cmath>

namespace qlx::studio {

SummaryLinesLayer::SummaryLinesLayer(int ALineWidth, QGraphicsItem* AParent)
    : QGraphicsObject(AParent)
    , FLineWidth(ALineWidth)
{
    setAcceptedMouseButtons(Qt::NoButton); // clicks go to the chart, which asks lineAt()
}

// prepareGeometryChange must come before FArea, the bounding rectangle, changes so that the scene
// drops the old area.
void SummaryLinesLayer::setPlot(const QRectF& AArea, const ChartExtent& ARanges)
{
    if (AArea == FArea && ARanges == FRanges)
        return;
    prepareGeometryChange();
    FArea = AArea;
    FRanges = ARanges;
    FStale = true;
    update();
}

void SummaryLinesLayer::add(Line ALine)
{
    FLines.push_back(std::move(ALine));
    update(); // only the new line is painted into the picture
}

void SummaryLinesLayer::removeLast()
{
    if (FLines.empty())
        return;
    FLines.pop_back();
    FStale = true; // painted once, when next shown, however many go
    update();
}

void SummaryLinesLayer::clear()
{
    FLines.clear();
    FStale = true;
    update();
}

QRectF SummaryLinesLayer::boundingRect() const
{
    return FArea;
}

QPointF SummaryLinesLayer::toPixels(const QPointF& AValue) const
{
    // Maps axis units linearly to chart pixels with y flipped: for x from 0 to 10 in a 200-pixel
    // area at left 50, x = 5 lands at 150. A zero-width range puts every point on the left or
    // bottom edge.
    const double width = FRanges.maxX - FRanges.minX;
    const double height = FRanges.maxY - FRanges.minY;
    return {FArea.left() + (width > 0 ? (AValue.x() - FRanges.minX) / width * FArea.width() : 0.0),
            FArea.bottom() - (height > 0 ? (AValue.y() - FRanges.minY) / height * FArea.height() : 0.0)};
}

void SummaryLinesLayer::paintLine(QPainter& APainter, const Line& ALine) const
{
    QList<QPointF> pixels;
    pixels.reserve(ALine.Points.size());
    for (const QPointF& point : ALine.Points)
        pixels.append(toPixels(point) - FArea.topLeft());
    APainter.setPen(QPen(ALine.Colour, FLineWidth));
    APainter.drawPolyline(pixels.constData(), int(pixels.size()));
}

void SummaryLinesLayer::paintPicture(qreal APixelRatio)
{
    const QSize size = (FArea.size() * APixelRatio).toSize();
    // The image is made anew when stale or when the pixel size or ratio changes; a 400×300 area at
    // ratio 2 gives an 800×600 image, and an empty size is raised to 1×1.
    if (FStale || FPicture.size() != size || FPicture.devicePixelRatio() != APixelRatio) {
        FPicture = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        FPicture.setDevicePixelRatio(APixelRatio);
        FPicture.fill(Qt::transparent);
        FPainted = 0;
        FStale = false;
    }
    if (FPainted >= FLines.size())
        return;
    QPainter painter(&FPicture);
    // Clips to the area so that points outside the axes' ranges do not draw past the plot.
    painter.setClipRect(QRectF(QPointF(0, 0), FArea.size()));
    for (; FPainted < FLines.size(); ++FPainted)
        paintLine(painter, FLines[FPainted]);
}

void SummaryLinesLayer::paint(QPainter* APainter, const QStyleOptionGraphicsItem*, QWidget* AWidget)
{
    // With no plot area yet there is nowhere to place the image.
    if (FArea.isEmpty())
        return;
    paintPicture(AWidget ? AWidget->devicePixelRatioF() : APainter->device()->devicePixelRatioF());
    APainter->drawImage(FArea.topLeft(), FPicture);
}

std::optional<int> SummaryLinesLayer::lineAt(const QPointF& APosition, qreal ARadius) const
{
    std::optional<int> nearest;
    // Starting at ARadius means only segments strictly nearer than the radius can win.
    qreal best = ARadius;
    // The newest line is drawn on top, so it wins a tie.
    for (auto line = FLines.rbegin(); line != FLines.rend(); ++line) {
        for (qsizetype i = 0; i < line->Points.size(); ++i) {
            const QPointF b = toPixels(line->Points[i]);
            // The first point pairs with itself, so a one-point line is tested as a dot.
            const QPointF a = i > 0 ? toPixels(line->Points[i - 1]) : b;
            const QPointF ab = b - a;
            const qreal lengthSquared = QPointF::dotProduct(ab, ab);
            // t is the click's projection onto segment a–b, clamped to its ends: for a=(0,0),
            // b=(10,0) and a click at (4,3), t=0.4, the closest point is (4,0) and the distance is
            // 3.
            const qreal t =
                lengthSquared > 0 ? std::clamp(QPointF::dotProduct(APosition - a, ab) / lengthSquared, 0.0, 1.0) : 0.0;
            const QPointF closest = a + t * ab;
            const qreal distance = std::hypot(APosition.x() - closest.x(), APosition.y() - closest.y());
            if (distance < best) {
                best = distance;
                nearest = line->Tag;
            }
        }
    }
    return nearest;
}

} // namespace qlx::studio
