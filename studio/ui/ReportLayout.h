#pragma once
// The pieces a printed report is laid out from: blocks of a fixed height
// that are placed down the pages one after the other and never split, text
// lines, and tables whose every row is a block with the heading row repeated
// at the top of each page the table continues on.

#include <QFont>
#include <QPainter>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QPaintDevice;

namespace qlx::studio {

// The font with ligatures turned off, so that the text layer of a PDF reads
// (and is found) letter by letter: "fi" stays two letters.
QFont WithoutLigatures(QFont AFont);

struct TReportBlock {
    qreal Height = 0;
    // Draws the block with its top left corner at ATopLeft.
    std::function<void(QPainter& APainter, QPointF ATopLeft)> Paint;
    // A title or a heading row: it goes to the next page together with the
    // block after it.
    bool KeepWithNext = false;
    // Room between blocks, left out at the top of a page.
    bool IsSpace = false;
    // Placed first on a page that this block begins (a table's heading row).
    std::shared_ptr<const TReportBlock> PageHeading;
};
using TReportBlocks = std::vector<TReportBlock>;

struct TPlacedBlock {
    const TReportBlock* Block;
    qreal Top;
};
using TReportPage = std::vector<TPlacedBlock>;

// Places the blocks down pages of ABodyHeight. A block taller than a page
// gets a page of its own and is cut at its end.
std::vector<TReportPage> Paginate(const TReportBlocks& ABlocks, qreal ABodyHeight);

// Measures and draws text on the report's device (its resolution).
class TReportText {
public:
    explicit TReportText(QPaintDevice& ADevice);

    qreal Points(qreal APoints) const; // device pixels of a length in points
    QFont Font(qreal APointSize, bool ABold = false) const;

    // The text broken into lines of at most AWidth, at most AMaxLines of them
    // (the last one then ends with "…"); explicit line breaks are kept.
    QStringList Lines(const QString& AText, const QFont& AFont, qreal AWidth, int AMaxLines = 1000) const;
    qreal LineHeight(const QFont& AFont) const;

    // A paragraph: one block per line, so that a long text continues on the
    // next page instead of being cut.
    void AddParagraph(TReportBlocks& ABlocks, const QString& AText, const QFont& AFont, qreal AWidth) const;
    void AddSpace(TReportBlocks& ABlocks, qreal AHeight) const;

    QPaintDevice& Device() const { return FDevice; }

private:
    QPaintDevice& FDevice;
};

// A table over AWidth: the heading row (bold, shaded) and one block per row.
// The first column is left-aligned, the others right-aligned. Cells wrap and
// show at most four lines. The font shrinks (down to 6 pt) until every cell
// of the body fits its column on one line where it can.
struct TReportTable {
    QStringList Headings;
    std::vector<QStringList> Rows;
    // Share of the width of each column; equal shares when empty.
    std::vector<qreal> ColumnShares;
};
void AddTable(TReportBlocks& ABlocks, const TReportText& AText, const TReportTable& ATable, qreal AWidth,
              qreal APointSize);

} // namespace qlx::studio
