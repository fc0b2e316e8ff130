#pragma once
// The history window's logic: the filter, the table of the series that pass
// it, the trend of one chosen value over them, and the actions: export of
// the table, delete and restore of a series, import of experiment logs,
// opening a series. The window renders the fields and calls the handlers.

#include "studio/app/HistoryEntries.h"
#include "studio/app/HistoryTable.h"

#include <QLocale>
#include <QObject>
#include <functional>

namespace qlx {
class IMessagePresenter;
}

namespace qlx::studio {

class IFolderPicker;
class IHistoryStore;
class IProgressDisplay;
class ISaveFileDialog;

class THistoryBrowser : public QObject {
    Q_OBJECT
public:
    struct TParts {
        IHistoryStore& Store;
        IMessagePresenter& Messages;
        ISaveFileDialog& SaveTableDialog;
        IFolderPicker& ImportFolderDialog;
        IProgressDisplay& Progress;
        THistoryStation Station;
        QLocale Locale = QLocale::system();
        QString StartFolder; // where the export and the import dialogs start
    };
    explicit THistoryBrowser(TParts AParts);

    // What the window shows.
    THistoryFilter Filter;
    THistoryFilterChoices Choices;
    std::vector<THistorySeriesSummary> Rows; // in the table's order
    std::vector<THistoryValueColumn> ValueColumns;
    int SortColumn = hcDate;
    Qt::SortOrder SortOrder = Qt::DescendingOrder;
    int TrendValue = 0; // index into ValueColumns
    std::vector<THistoryTrendPoint> TrendPoints;
    QString StatusText; // how many series, or why none can be shown
    QString ReadOnlyText; // why nothing can be changed; empty when it can
    QString NoticeText;   // shown above all when the history is not what it should be

    QStringList Headings() const { return HistoryHeadings(ValueColumns); }
    QString CellText(int ARow, int AColumn) const;

    // Handlers.
    void Refresh(); // reads the history anew with the filter
    void ApplyFilter(const THistoryFilter& AFilter);
    void SortBy(int AColumn, Qt::SortOrder AOrder);
    void ChooseTrendValue(int AIndex);
    void ExportTable();
    void DeleteSeries(int ARow);  // asks first, naming the series
    void RestoreSeries(int ARow); // of the deleted series shown
    void ImportLogs();
    // Loads the series and hands it to whoever opens it (the main window).
    void OpenSeries(int ARow);
    std::function<void(const THistoryStoredSeries&)> OnOpenSeries;

    // "<date>  <configuration>  <codes>: <mean> ± <SD> <unit> (<n> fruits)".
    QString TrendPointLabel(const THistoryTrendPoint& APoint) const;
    // How a series is named in messages.
    QString SeriesName(const THistorySeriesSummary& ARow) const;

signals:
    void Changed(); // rows, columns, trend or texts changed

private:
    void LoadTrend(); // from the rows: they hold every value's mean and SD
    void ShowError(const QString& AText);
    bool ValidRow(int ARow) const { return ARow >= 0 && ARow < int(Rows.size()); }

    TParts FParts;
};

} // namespace qlx::studio
