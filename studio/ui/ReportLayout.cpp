/*
 * Turns report content into fixed-height blocks and places them on pages. TReportText measures and
 * wraps text on the output device and emits one block per line. AddTable sizes columns from shares
 * and shrinks the font until body cells fit. It then emits a shaded heading row plus one block per
 * row, each row pointing to a shared copy of the heading. Paginate walks the blocks in order and
 * records a pointer and a top offset for each block on each page, so the block vector and the
 * headings it shares must outlive the pages. Painting happens later, through each block's Paint
 * closure.
 */
#include "studio/ui/ReportLayout.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QTextLayout>
#include <algorithm>
#include <numeric>

namespace qlx::studio {
namespace {

// A cell that needs more than this many lines ends in an ellipsis; LayOutRow passes it to Lines.
constexpr int MaxCellLines = 4;
// FittingPointSize stops shrinking at this size and returns it even when cells still do not fit.
constexpr qreal SmallestTablePointSize = 6.0;
// The inner gap on each side of a cell; it is converted to device pixels and subtracted twice from
// each column width.
constexpr qreal CellPaddingPoints = 2.5;
// Heading rows are filled with this shade and odd-indexed body rows with StripeShade; the frame
// and separators use GridColour.
const QColor HeadingShade(225, 229, 234);
const QColor StripeShade(244, 246, 248);
const QColor GridColour(150, 155, 160);

// Qt lays out text with letter spacing without ligatures; this spacing is
// the smallest it keeps (1/64 pixel of the device).
constexpr qreal LigatureBreakingSpacing = 1.0 / 64.0;

} // namespace

QFont WithoutLigatures(QFont AFont)
{
    // A spacing of exactly zero would leave ligatures on; this value is non-zero yet adds far less
    // than a pixel per letter.
    AFont.setLetterSpacing(QFont::AbsoluteSpacing, LigatureBreakingSpacing);
    return AFont;
}

std::vector<TReportPage> Paginate(const TReportBlocks& ABlocks, qreal ABodyHeight)
{
    // Starts with one empty page, so an empty block list still yields one page and pages.back() is
    // always valid.
    std::vector<TReportPage> pages(1);
    qreal top = 0;
    const auto newPage = [&] {
        pages.emplace_back();
        top = 0;
    };
    for (std::size_t i = 0; i < ABlocks.size(); ++i) {
        const TReportBlock& block = ABlocks[i];
        // Space at the top of a page, including the very start, is dropped so that no page begins
        // with a gap.
        if (block.IsSpace && top == 0)
            continue;
        // A heading stays with the block it leads.
        qreal together = block.Height;
        // Adds the heights of the run of KeepWithNext blocks starting here and of the block that
        // ends it. A section title, a table heading and the first row count together: 20 + 15 + 15
        // = 50.
        for (std::size_t next = i; next + 1 < ABlocks.size() && ABlocks[next].KeepWithNext; ++next)
            together += ABlocks[next + 1].Height;
        // A break happens only on a partly filled page. With a body of 1000 and top at 900, a
        // group of 150 gives 1050 > 1000, so it moves. The clamp to the body height makes a group
        // taller than a page still break before it, and at top 0 it is placed anyway and runs past
        // the page bottom.
        if (top > 0 && top + std::min(together, ABodyHeight) > ABodyHeight) {
            newPage();
            // A space that caused the break is not carried to the new page.
            if (block.IsSpace)
                continue;
            // A table row that opens a page gets its table's heading row repeated above it, placed
            // by pointer to the shared copy.
            if (block.PageHeading) {
                pages.back().push_back({block.PageHeading.get(), top});
                top += block.PageHeading->Height;
            }
        }
        pages.back().push_back({&block, top});
        top += block.Height;
    }
    return pages;
}

TReportText::TReportText(QPaintDevice& ADevice) : FDevice(ADevice) {}

qreal TReportText::Points(qreal APoints) const
{
    // Converts points (1/72 inch) to device pixels using the device's vertical logical DPI. At
    // 1200 dpi, 10 pt gives 10 × 1200 / 72 ≈ 166.7 pixels.
    return APoints * FDevice.logicalDpiY() / 72.0;
}

QFont TReportText::Font(qreal APointSize, bool ABold) const
{
    // The family is requested by name with a sans-serif fallback hint, and every report font goes
    // through WithoutLigatures.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(APointSize);
    font.setBold(ABold);
    return WithoutLigatures(font);
}

QStringList TReportText::Lines(const QString& AText, const QFont& AFont, qreal AWidth, int AMaxLines) const
{
    QStringList lines;
    const QFontMetricsF metrics(AFont, &FDevice);
    // Each explicit newline starts a paragraph that is wrapped separately. An empty paragraph,
    // including an empty AText, still yields one empty line.
    for (const QString& paragraph : AText.split(u'\n')) {
        if (lines.size() >= AMaxLines)
            break;
        if (paragraph.isEmpty()) {
            lines += QString();
            continue;
        }
        QTextLayout layout(paragraph, AFont, &FDevice);
        QTextOption option;
        // Breaks at spaces where possible, and inside a word only when the word alone is wider
        // than AWidth.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(AWidth);
            // The last allowed line takes the whole rest of the paragraph. elidedText returns it
            // unchanged if it fits, and otherwise cuts it with a trailing ellipsis.
            if (lines.size() == AMaxLines - 1) {
                lines += metrics.elidedText(paragraph.mid(line.textStart()), Qt::ElideRight, AWidth);
                layout.endLayout();
                return lines;
            }
            // trimmed drops the space that a word-boundary break leaves at the end of the line.
            lines += paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    return lines;
}

qreal TReportText::LineHeight(const QFont& AFont) const
{
    // lineSpacing includes the leading, so consecutive line blocks sit at normal line distance.
    return QFontMetricsF(AFont, &FDevice).lineSpacing();
}

void TReportText::AddParagraph(TReportBlocks& ABlocks, const QString& AText, const QFont& AFont, qreal AWidth) const
{
    const qreal height = LineHeight(AFont);
    // Every block gets the same height from the font, so lines are evenly spaced whatever
    // characters they contain.
    for (const QString& line : Lines(AText, AFont, AWidth)) {
        TReportBlock block;
        block.Height = height;
        // Captures by value because the block is painted long after this call returns.
        block.Paint = [line, AFont, AWidth, height](QPainter& APainter, QPointF ATopLeft) {
            APainter.setFont(AFont);
            APainter.drawText(QRectF(ATopLeft, QSizeF(AWidth, height)), Qt::AlignLeft | Qt::AlignVCenter, line);
        };
        ABlocks.push_back(std::move(block));
    }
}

void TReportText::AddSpace(TReportBlocks& ABlocks, qreal AHeight) const
{
    TReportBlock space;
    space.Height = AHeight;
    // Marked as space so that Paginate drops it at the top of a page; it paints nothing.
    space.IsSpace = true;
    space.Paint = [](QPainter&, QPointF) {};
    ABlocks.push_back(std::move(space));
}

namespace {

// The wrapped text of one table row and the height it needs.
struct TTableRowLayout {
    std::vector<QStringList> Cells; // the lines of each cell
    qreal Height = 0;
};

TTableRowLayout LayOutRow(const TReportText& AText, const QStringList& ACells, const QFont& AFont,
                          const std::vector<qreal>& AWidths, qreal APadding)
{
    TTableRowLayout row;
    // Starts at one, so a row of empty cells still gets one line's height.
    int lines = 1;
    for (std::size_t c = 0; c < AWidths.size(); ++c) {
        // Missing cells read as empty strings through value(). Each cell wraps to its column width
        // minus padding on both sides, at most MaxCellLines lines.
        row.Cells.push_back(AText.Lines(ACells.value(qsizetype(c)), AFont, AWidths[c] - 2 * APadding, MaxCellLines));
        lines = std::max(lines, int(row.Cells.back().size()));
    }
    // The tallest cell sets the row height. Cells of 1, 3 and 2 lines, at a 40 px line height and
    // 10 px padding, give 3 × 40 + 20 = 140.
    row.Height = lines * AText.LineHeight(AFont) + 2 * APadding;
    return row;
}

TReportBlock RowBlock(TTableRowLayout ARow, const QFont& AFont, std::vector<qreal> AWidths, qreal APadding,
                      qreal ALineHeight, const QColor& AShade)
{
    TReportBlock block;
    block.Height = ARow.Height;
    // The row and widths are moved into the closure, which owns them for as long as the block
    // lives.
    block.Paint = [row = std::move(ARow), AFont, widths = std::move(AWidths), APadding, ALineHeight,
                   AShade](QPainter& APainter, QPointF ATopLeft) {
        const qreal width = std::accumulate(widths.begin(), widths.end(), 0.0);
        // An invalid QColor (an unstriped row) means no fill. The fill comes before the frame so
        // the grid stays visible.
        if (AShade.isValid())
            APainter.fillRect(QRectF(ATopLeft, QSizeF(width, row.Height)), AShade);
        APainter.setFont(AFont);
        // Width 0 is Qt's cosmetic pen: one device pixel wide whatever the transform.
        APainter.setPen(QPen(GridColour, 0));
        APainter.drawRect(QRectF(ATopLeft, QSizeF(width, row.Height)));
        qreal x = ATopLeft.x();
        for (std::size_t c = 0; c < widths.size(); ++c) {
            // The frame already draws the left edge, so separators start at the second column.
            if (c > 0)
                APainter.drawLine(QPointF(x, ATopLeft.y()), QPointF(x, ATopLeft.y() + row.Height));
            const Qt::Alignment alignment = (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
            // Text is drawn in black, then the pen goes back to the grid colour for the next
            // separator.
            APainter.setPen(Qt::black);
            qreal y = ATopLeft.y() + APadding;
            for (const QString& line : row.Cells[c]) {
                APainter.drawText(QRectF(x + APadding, y, widths[c] - 2 * APadding, ALineHeight), alignment, line);
                y += ALineHeight;
            }
            APainter.setPen(QPen(GridColour, 0));
            x += widths[c];
        }
    };
    return block;
}

// The largest size from APointSize down whose body cells fit on one line.
qreal FittingPointSize(const TReportText& AText, const TReportTable& ATable, const std::vector<qreal>& AWidths,
                       qreal APointSize, qreal APadding)
{
    // Steps down by half a point: from 9 pt it tries 9, 8.5, … 6.5 and then falls back to 6 pt.
    // Only body rows are measured, in the regular weight, not the headings.
    for (qreal size = APointSize; size > SmallestTablePointSize; size -= 0.5) {
        const QFontMetricsF metrics(AText.Font(size), &AText.Device());
        const bool fits = std::all_of(ATable.Rows.begin(), ATable.Rows.end(), [&](const QStringList& ARow) {
            for (std::size_t c = 0; c < AWidths.size(); ++c)
                if (metrics.horizontalAdvance(ARow.value(qsizetype(c))) > AWidths[c] - 2 * APadding)
                    return false;
            return true;
        });
        if (fits)
            return size;
    }
    return SmallestTablePointSize;
}

} // namespace

void AddTable(TReportBlocks& ABlocks, const TReportText& AText, const TReportTable& ATable, qreal AWidth,
              qreal APointSize)
{
    // The headings decide the column count; a table without headings adds nothing.
    const std::size_t columns = std::size_t(ATable.Headings.size());
    if (columns == 0)
        return;
    std::vector<qreal> shares = ATable.ColumnShares;
    // Missing shares repeat the last one, or 1.0 if there are none; extra shares are cut. Shares
    // {2, 1} over four columns become {2, 1, 1, 1}, so with a total of 5 the widths are 40 %, 20
    // %, 20 % and 20 % of AWidth.
    shares.resize(columns, shares.empty() ? 1.0 : shares.back());
    const qreal total = std::accumulate(shares.begin(), shares.end(), 0.0);
    std::vector<qreal> widths;
    for (qreal share : shares)
        widths.push_back(AWidth * share / total);

    const qreal padding = AText.Points(CellPaddingPoints);
    const qreal size = FittingPointSize(AText, ATable, widths, APointSize, padding);
    const QFont body = AText.Font(size);
    const QFont bold = AText.Font(size, true);

    TReportBlock heading = RowBlock(LayOutRow(AText, ATable.Headings, bold, widths, padding), bold, widths, padding,
                                    AText.LineHeight(bold), HeadingShade);
    // Keeps the heading with the first body row when the table starts near the end of a page.
    heading.KeepWithNext = true;
    ABlocks.push_back(heading);
    // One shared copy serves every row as its PageHeading. Paginate stores a pointer to it, and
    // the rows that hold it keep it alive.
    const auto repeated = std::make_shared<const TReportBlock>(heading);
    for (std::size_t r = 0; r < ATable.Rows.size(); ++r) {
        TReportBlock row = RowBlock(LayOutRow(AText, ATable.Rows[r], body, widths, padding), body, widths, padding,
                                    AText.LineHeight(body), r % 2 == 1 ? StripeShade : QColor());
        row.PageHeading = repeated;
        ABlocks.push_back(std::move(row));
    }
}

} // namespace qlx::studio
