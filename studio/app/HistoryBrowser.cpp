/*
 * Keeps the history window's state in public fields filled from an IHistoryStore and carries out
 * the window's actions on them. Refresh rebuilds rows, filter choices, value columns, order,
 * status and trend from the store, then emits Changed. Delete, restore and import call Refresh
 * after changing the store. Sorting and the trend choice rework only the rows already held. A
 * store failure in Refresh becomes the status text, and the other actions report failures in a
 * message box through the presenter in TParts.
 */
#include "studio/app/HistoryBrowser.h"

#include "common/MessageSeam.h"
#include "studio/app/FileNames.h"
#include "studio/app/HistoryImport.h"
#include "studio/app/IFileDialogs.h"
#include "studio/app/SummaryExport.h"
#include "studio/model/QLXError.h"
#include "studio/store/IHistoryStore.h"

namespace qlx::studio {

THistoryBrowser::THistoryBrowser(TParts AParts) : FParts(std::move(AParts)) {}

QString THistoryBrowser::CellText(int ARow, int AColumn) const
{
    // A row outside Rows gives an empty text.
    return ValidRow(ARow) ? HistoryCellText(Rows[std::size_t(ARow)], AColumn, ValueColumns, FParts.Locale) : QString();
}

void THistoryBrowser::Refresh()
{
    try {
        Rows = FParts.Store.FindSeries(Filter);
        // Without a filter the rows are every series the choices come from.
        Choices = Filter == THistoryFilter() ? HistoryFilterChoicesOf(Rows) : FParts.Store.FilterChoices();
        ValueColumns = HistoryValueColumns(Rows);
        // The history gives them newest first, the table's first order.
        if (SortColumn != hcDate || SortOrder != Qt::DescendingOrder)
            SortHistoryRows(Rows, SortColumn, SortOrder, ValueColumns);
        StatusText = Filter.Deleted ? QStringLiteral("%1 deleted series (restorable for %2 days after deletion)")
                                          .arg(Rows.size())
                                          .arg(IHistoryStore::DeletedKeptDays)
                                    : QStringLiteral("%1 series").arg(Rows.size());
        // A chosen value beyond the new columns falls back to the first one: TrendValue 4 with 3
        // columns becomes 0.
        if (TrendValue >= int(ValueColumns.size()))
            TrendValue = 0;
        LoadTrend();
    } catch (const EQLXError& error) {
        // On a store failure, the table, columns and trend are emptied and the reason becomes the
        // status text; filter and sort order are kept.
        Rows.clear();
        ValueColumns.clear();
        TrendPoints.clear();
        StatusText = error.Message();
    }
    // These are read again after a failure too, so the read-only reason and notice always match
    // the store's current answer.
    ReadOnlyText = FParts.Store.ReadOnlyReason();
    NoticeText = FParts.Store.ReadingNotice();
    emit Changed();
}

void THistoryBrowser::LoadTrend()
{
    TrendPoints.clear();
    // With no value columns even index 0 is out of range, and the trend stays empty.
    if (TrendValue < 0 || TrendValue >= int(ValueColumns.size()))
        return;
    TrendPoints = HistoryTrendPoints(Rows, ValueColumns[std::size_t(TrendValue)]);
}

void THistoryBrowser::ApplyFilter(const THistoryFilter& AFilter)
{
    Filter = AFilter;
    Refresh();
}

void THistoryBrowser::SortBy(int AColumn, Qt::SortOrder AOrder)
{
    SortColumn = AColumn;
    SortOrder = AOrder;
    // Reorders only the rows held; the store is not read again.
    SortHistoryRows(Rows, SortColumn, SortOrder, ValueColumns);
    emit Changed();
}

void THistoryBrowser::ChooseTrendValue(int AIndex)
{
    TrendValue = AIndex;
    LoadTrend();
    emit Changed();
}

void THistoryBrowser::ExportTable()
{
    const std::optional<QString> chosen = FParts.SaveTableDialog.PickSaveFileName(
        QStringLiteral("Please provide a filename for the history table"), QStringLiteral("history.csv"),
        QStringLiteral("Comma-separated values (*.csv)"), FParts.StartFolder);
    if (!chosen)
        return;
    // "history" typed alone becomes "history.csv"; a name with any extension is kept as typed.
    const QString fileName = WithDefaultExtension(*chosen, QStringLiteral("csv"));
    try {
        WriteSummaryFile(fileName, HistoryCsvLines(Rows, ValueColumns, FParts.Locale));
    } catch (const EQLXError& error) {
        ShowError(QStringLiteral("Failed to export the history table to file %1! %2").arg(fileName, error.Message()));
    }
}

QString THistoryBrowser::SeriesName(const THistorySeriesSummary& ARow) const
{
    const THistorySeries& series = ARow.Series;
    const QString name = QStringLiteral("\"%1\" of %2").arg(series.ConfigurationName, HistoryDateText(series.Started));
    QStringList details;
    if (!series.DeliveryCode.isEmpty())
        details += QStringLiteral("delivery code %1").arg(series.DeliveryCode);
    if (!series.TimeCode.isEmpty())
        details += QStringLiteral("time code %1").arg(series.TimeCode);
    // For example: "\"A\" of <date> (time code 0800, 3 fruits at lab1)"; codes appear only when
    // set.
    details += QStringLiteral("%1 at %2").arg(ARow.Fruits == 1 ? QStringLiteral("1 fruit") : QStringLiteral("%1 fruits").arg(ARow.Fruits),
                                              series.Station);
    return name + QStringLiteral(" (") + details.join(QStringLiteral(", ")) + u')';
}

void THistoryBrowser::DeleteSeries(int ARow)
{
    // Deleting works only in the live view and restoring only in the deleted view; called in the
    // other view, either handler does nothing.
    if (!ValidRow(ARow) || Filter.Deleted)
        return;
    const THistorySeriesSummary& row = Rows[std::size_t(ARow)];
    const MessageAnswer answer = FParts.Messages.present(
        {QStringLiteral("Delete series"),
         QStringLiteral("Delete the series %1 from the history?\r\n\r\nDeleted series can be restored for %2 days.")
             .arg(SeriesName(row))
             .arg(IHistoryStore::DeletedKeptDays),
         MessageIcon::Question, MessageButtons::YesNo});
    if (answer != MessageAnswer::Yes)
        return;
    try {
        FParts.Store.DeleteSeries(row.Series.Id);
    } catch (const EQLXError& error) {
        ShowError(error.Message());
    }
    // Refreshes also after a failed delete, so the table shows what the store now holds.
    Refresh();
}

void THistoryBrowser::RestoreSeries(int ARow)
{
    if (!ValidRow(ARow) || !Filter.Deleted)
        return;
    try {
        FParts.Store.RestoreSeries(Rows[std::size_t(ARow)].Series.Id);
    } catch (const EQLXError& error) {
        ShowError(error.Message());
    }
    Refresh();
}

void THistoryBrowser::ImportLogs()
{
    // The history is read again only when RunHistoryImport returns true.
    if (RunHistoryImport(FParts.ImportFolderDialog, FParts.Progress, FParts.Messages, FParts.Store, FParts.Station,
                         FParts.StartFolder))
        Refresh();
}

void THistoryBrowser::OpenSeries(int ARow)
{
    // Without an OnOpenSeries handler, nothing is loaded.
    if (!ValidRow(ARow) || !OnOpenSeries)
        return;
    try {
        const std::optional<THistoryStoredSeries> stored = FParts.Store.LoadSeries(Rows[std::size_t(ARow)].Series.Id);
        if (!stored)
            ShowError(QStringLiteral("The series %1 is no longer in the history.").arg(SeriesName(Rows[std::size_t(ARow)])));
        else
            OnOpenSeries(*stored);
    } catch (const EQLXError& error) {
        ShowError(error.Message());
    }
}

QString THistoryBrowser::TrendPointLabel(const THistoryTrendPoint& APoint) const
{
    if (TrendValue < 0 || TrendValue >= int(ValueColumns.size()))
        return {};
    const THistoryValueColumn& column = ValueColumns[std::size_t(TrendValue)];
    // The date and configuration always appear, and each code only when set; the parts are joined
    // by two blanks.
    QStringList parts{HistoryDateText(APoint.Started), APoint.ConfigurationName};
    if (!APoint.DeliveryCode.isEmpty())
        parts += APoint.DeliveryCode;
    if (!APoint.TimeCode.isEmpty())
        parts += APoint.TimeCode;
    const QString value = MeanAndSdText(APoint.Mean, APoint.StandardDeviation, column.Decimals, FParts.Locale);
    return QStringLiteral("%1: %2 %3 (%4 fruits)")
        .arg(parts.join(QStringLiteral("  ")), value, column.Unit)
        .arg(APoint.Count);
}

void THistoryBrowser::ShowError(const QString& AText)
{
    FParts.Messages.present({QStringLiteral("Error"), AText, MessageIcon::Error, MessageButtons::OK});
}

} // namespace qlx::studio
