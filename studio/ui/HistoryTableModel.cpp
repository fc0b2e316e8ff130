/*
 * Adapts THistoryBrowser to a Qt table. Row count, cell text and sorting come from the browser.
 * The headings are cached in FHeadings and read again only in reload, which wraps the read in a
 * model reset so that views drop their old rows.
 */
#include "studio/ui/HistoryTableModel.h"

#include "studio/app/HistoryBrowser.h"

namespace qlx::studio::ui {

HistoryTableModel::HistoryTableModel(THistoryBrowser& ABrowser, QObject* AParent)
    : QAbstractTableModel(AParent)
    , FBrowser(ABrowser)
{
}

int HistoryTableModel::rowCount(const QModelIndex& AParent) const
{
    // A flat table: a valid parent index has no children, so only the root has rows.
    return AParent.isValid() ? 0 : int(FBrowser.Rows.size());
}

int HistoryTableModel::columnCount(const QModelIndex& AParent) const
{
    return AParent.isValid() ? 0 : int(FHeadings.size());
}

QVariant HistoryTableModel::data(const QModelIndex& AIndex, int ARole) const
{
    if (!AIndex.isValid())
        return {};
    if (ARole == Qt::DisplayRole)
        return FBrowser.CellText(AIndex.row(), AIndex.column());
    // Columns from hcFruits on are right-aligned; the ones before keep the default alignment.
    if (ARole == Qt::TextAlignmentRole && AIndex.column() >= hcFruits)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (ARole == Qt::ToolTipRole) {
        // The tooltip is the series name, with its comment on a second line when there is one.
        const THistorySeries& series = FBrowser.Rows[std::size_t(AIndex.row())].Series;
        QString tip = FBrowser.SeriesName(FBrowser.Rows[std::size_t(AIndex.row())]);
        if (!series.Comment.isEmpty())
            tip += QStringLiteral("\n") + series.Comment;
        return tip;
    }
    return {};
}

QVariant HistoryTableModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    // Sections beyond the cached headings fall back to the base class's numbering.
    if (AOrientation == Qt::Horizontal && ARole == Qt::DisplayRole && ASection < FHeadings.size())
        return FHeadings[ASection];
    return QAbstractTableModel::headerData(ASection, AOrientation, ARole);
}

void HistoryTableModel::sort(int AColumn, Qt::SortOrder AOrder)
{
    // A request for the column and order already in place is skipped, so the browser does not sort
    // again.
    if (AColumn == FBrowser.SortColumn && AOrder == FBrowser.SortOrder)
        return;
    FBrowser.SortBy(AColumn, AOrder);
}

void HistoryTableModel::reload()
{
    beginResetModel();
    FHeadings = FBrowser.Headings();
    endResetModel();
}

} // namespace qlx::studio::ui
