#pragma once
// The history window's table as texts and numbers: the fixed columns of a
// series, then mean ± SD of every result value the shown series have, in
// the order of their configurations; its sorting, and its CSV export in
// the user's locale.

#include "studio/store/HistoryQueries.h"

#include <QLocale>
#include <QStringList>

namespace qlx::studio {

enum THistoryColumn : int {
    hcDate,
    hcConfiguration,
    hcDeliveryCode,
    hcTimeCode,
    hcStation,
    hcFruits,
    hcFirstValue, // the value columns follow
};

// One result value over the series: named like the values of the series.
struct THistoryValueColumn {
    QString ValueName;
    QString Unit;
    int Decimals = 0; // the most any series shows

    QString Heading() const; // "<name> [<unit>]"
};

// Every value the series have, first seen first (series in the order given).
std::vector<THistoryValueColumn> HistoryValueColumns(const std::vector<THistorySeriesSummary>& ARows);

// The summary's value for the column; none when the series has no such value.
const THistoryValueSummary* ValueOf(const THistorySeriesSummary& ARow, const THistoryValueColumn& AColumn);

// The local time as "yyyy-MM-dd HH:mm", never mistaken for another day.
QString HistoryDateText(const QDateTime& ATime);
// A number with its decimals and the locale's decimal separator, no grouping.
QString HistoryNumberText(double AValue, int ADecimals, const QLocale& ALocale);
// "<mean> ± <SD>", the mean alone without SD.
QString MeanAndSdText(double AMean, const std::optional<double>& AStandardDeviation, int ADecimals,
                      const QLocale& ALocale);

// One series in the trend of a value: its mean and SD at its start.
struct THistoryTrendPoint {
    QUuid SeriesId;
    QDateTime Started;
    QString ConfigurationName;
    QString DeliveryCode;
    QString TimeCode;
    int Count = 0;
    double Mean = 0.0;
    std::optional<double> StandardDeviation;
};

// The trend of the column's value over the rows, oldest first; rows without
// a mean for it are left out.
std::vector<THistoryTrendPoint> HistoryTrendPoints(const std::vector<THistorySeriesSummary>& ARows,
                                                   const THistoryValueColumn& AColumn);

// The distinct texts of the rows (not empty, sorted) that the filters offer.
THistoryFilterChoices HistoryFilterChoicesOf(const std::vector<THistorySeriesSummary>& ARows);

QStringList HistoryHeadings(const std::vector<THistoryValueColumn>& AColumns);

// The date as HistoryDateText, a value as MeanAndSdText with its decimals
// ("-" without a mean); a re-analysis or an import is marked after its
// configuration.
QString HistoryCellText(const THistorySeriesSummary& ARow, int AColumn,
                        const std::vector<THistoryValueColumn>& AColumns, const QLocale& ALocale);

// Sorts by the column: texts by their text, fruits and values by number
// (series without a number last, whatever the order); ties by date.
void SortHistoryRows(std::vector<THistorySeriesSummary>& ARows, int AColumn, Qt::SortOrder AOrder,
                     const std::vector<THistoryValueColumn>& AColumns);

// The table as CSV lines: the fixed columns, then per value "<heading> mean",
// "<heading> SD" and "<heading> n" as plain numbers (mean and SD with one
// decimal more than the values) with the locale's decimal separator; fields separated by ";" where the decimal separator is a comma,
// else by ","; fields quoted where they hold the separator, a quote or a line
// break.
QStringList HistoryCsvLines(const std::vector<THistorySeriesSummary>& ARows,
                            const std::vector<THistoryValueColumn>& AColumns, const QLocale& ALocale);

} // namespace qlx::studio
