/*
 * A read-only, compact QTableWidget with a smaller font, fixed row height, no selection or focus,
 * and a fixed width equal to its columns. render refills it only when the state's revision differs
 * from the last one shown. fitToContents then recomputes the width and maximum height, so the
 * widget's size follows its contents.
 */
#include "studio/ui/SeriesStatisticsTable.h"

#include <QHeaderView>
#include <QScrollBar>

namespace qlx::studio {
namespace {

// The value's label is cut (its whole text in the tooltip) beyond this.
constexpr int MaxLabelWidth = 170;

} // namespace

SeriesStatisticsTable::SeriesStatisticsTable(QWidget* AParent) : QTableWidget(AParent)
{
    setObjectName(QStringLiteral("GridSeriesStatistics"));
    setAccessibleName(tr("Series statistics"));
    QFont small = font();
    // Two pixels smaller than the inherited font, but never below 10: 13 px becomes 11 and 11 px
    // becomes 10.
    small.setPixelSize(std::max(10, QFontInfo(font()).pixelSize() - 2));
    setFont(small);
    horizontalHeader()->setFont(small);
    setColumnCount(int(StatisticsHeadings().size()));
    setHorizontalHeaderLabels(StatisticsHeadings());
    verticalHeader()->setVisible(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A fixed row height of the font height plus 4, which fitToContents uses again for the maximum
    // height.
    verticalHeader()->setDefaultSectionSize(QFontMetrics(small).height() + 4);
    horizontalHeader()->setHighlightSections(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setMinimumHeight(0);
    fitToContents();
}

void SeriesStatisticsTable::render(const TStatisticsGridState& AState)
{
    // FShownRevision starts at -1, so the first state is shown; an unchanged revision keeps the
    // existing items.
    if (AState.Revision == FShownRevision)
        return;
    FShownRevision = AState.Revision;
    setRowCount(int(AState.Rows.size()));
    for (int row = 0; row < rowCount(); ++row) {
        const QStringList cells = StatisticsCells(AState.Rows[std::size_t(row)]);
        for (int column = 0; column < columnCount(); ++column) {
            // setItem hands each item to the table, which deletes the item it replaces.
            auto* item = new QTableWidgetItem(cells.value(column));
            item->setTextAlignment(column == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
            // Labels may be cut at MaxLabelWidth, so the first column carries its full text as a
            // tooltip.
            if (column == 0)
                item->setToolTip(cells.value(column));
            setItem(row, column, item);
        }
    }
    fitToContents();
}

void SeriesStatisticsTable::fitToContents()
{
    resizeColumnsToContents();
    if (columnWidth(0) > MaxLabelWidth)
        setColumnWidth(0, MaxLabelWidth);
    // Room for the vertical scroll bar is reserved, so the columns stay fully visible when rows
    // scroll.
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < columnCount(); ++column)
        width += columnWidth(column);
    setFixedWidth(width);
    // At least one row's height is counted, so an empty table still shows a row below its header.
    setMaximumHeight(2 * frameWidth() + horizontalHeader()->sizeHint().height()
                     + std::max(rowCount(), 1) * verticalHeader()->defaultSectionSize());
}

} // namespace qlx::studio
