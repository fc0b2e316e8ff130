/*
 * Keeps a read-only, wrapping text view from showing lines cut in half. After the normal paint,
 * cutLines finds each layout line that straddles the viewport's top or bottom edge, and paintEvent
 * covers those rectangles with the background.
 */
#include "studio/ui/WholeLinesTextView.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <cmath>

namespace qlx::studio {

WholeLinesTextView::WholeLinesTextView(QWidget* AParent)
    : QTextEdit(AParent)
{
    setReadOnly(true);
    // With no horizontal scrolling, only the vertical scroll value matters to cutLines.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // lines wrap, anywhere if they must
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

QList<QRect> WholeLinesTextView::cutLines() const
{
    QList<QRect> cut;
    // Block rectangles are in document coordinates, and subtracting this scroll value turns them
    // into viewport coordinates.
    const int top = verticalScrollBar()->value();
    const int bottom = top + viewport()->height();
    const QAbstractTextDocumentLayout* layout = document()->documentLayout();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QRectF blockRect = layout->blockBoundingRect(block);
        if (blockRect.bottom() < top)
            continue;
        // Blocks come in document order, so the first block below the view ends the search.
        if (blockRect.top() > bottom)
            break;
        const QTextLayout* lines = block.layout();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QRectF line = lines->lineAt(i).rect().translated(blockRect.topLeft());
            // The comparisons are strict, so a line ending exactly on an edge is not cut. Worked
            // case: with top at 100, a line from 90 to 110 is cut and gives a rectangle at y -10
            // with height 20.
            const bool cutAtTop = line.top() < top && line.bottom() > top;
            const bool cutAtBottom = line.top() < bottom && line.bottom() > bottom;
            if (cutAtTop || cutAtBottom)
                cut += QRect(0, int(std::floor(line.top())) - top, viewport()->width(),
                             int(std::ceil(line.bottom() - std::floor(line.top()))));
        }
    }
    return cut;
}

void WholeLinesTextView::paintEvent(QPaintEvent* AEvent)
{
    QTextEdit::paintEvent(AEvent);
    const QList<QRect> cut = cutLines();
    if (cut.isEmpty())
        return;
    QPainter painter(viewport());
    // The view shows the panel's background, as its own is not filled.
    const QBrush background = viewport()->autoFillBackground() ? palette().base() : palette().window();
    for (const QRect& line : cut)
        painter.fillRect(line, background);
}

} // namespace qlx::studio
