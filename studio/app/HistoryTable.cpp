/*
 * Turns series summaries into what the history table, its trend chart, filters and CSV export
 * show. Value columns are collected from all rows by name and unit, and each row's value is looked
 * up by that same pair, so rows with different value sets share one column list. The fixed columns
 * from hcDate up to hcFirstValue come from FixedText, which cell text, sorting and CSV all use, so
 * they agree with each other. Numbers are formatted in the given locale without group separators,
 * and the CSV separator follows the locale's decimal point.
 */
#include "studio/app/HistoryTable.h"

#include <QSet>
#include <algorithm>

namespace qlx::studio {
namespace {

// Marks series that were not measured after the configuration name; a measured series gets no
// mark.
QString KindMark(THistorySeriesKind AKind)
{
    switch (AKind) {
    case THistorySeriesKind::Reanalysis:
        return QStringLiteral(" (re-analysis)");
    case THistorySeriesKind::Import:
        return QStringLiteral(" (import)");
    case THistorySeriesKind::Measured:
        break;
    }
    return {};
}

QString CsvField(const QString& AText, QChar ASeparator)
{
    // Quotes a field only if it holds the separator, a quote or a line break, doubling inner
    // quotes: a"b becomes "a""b".
    if (!AText.contains(ASeparator) && !AText.contains(u'"') && !AText.contains(u'\n') && !AText.contains(u'\r'))
        return AText;
    QString quoted = AText;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString FixedText(const THistorySeriesSummary& ARow, int AColumn)
{
    const THistorySeries& series = ARow.Series;
    switch (AColumn) {
    case hcDate:
        return HistoryDateText(series.Started);
    case hcConfiguration:
        return series.ConfigurationName + KindMark(series.Kind);
    case hcDeliveryCode:
        return series.DeliveryCode;
    case hcTimeCode:
        return series.TimeCode;
    case hcStation:
        return series.Station;
    case hcFruits:
        return QString::number(ARow.Fruits);
    // Any index outside the fixed columns gives an empty text.
    default:
        return {};
    }
}

} // namespace

QString HistoryDateText(const QDateTime& ATime)
{
    // Shown in local time to the minute, whatever zone the time was stored in.
    return ATime.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString HistoryNumberText(double AValue, int ADecimals, const QLocale& ALocale)
{
    QLocale locale = ALocale;
    // Without group separators, 1234.5 with two decimals gives "1234.50", or "1234,50" in a comma
    // locale, so the CSV number stays one field.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(AValue, 'f', ADecimals);
}

QString MeanAndSdText(double AMean, const std::optional<double>& AStandardDeviation, int ADecimals,
                      const QLocale& ALocale)
{
    const QString mean = HistoryNumberText(AMean, ADecimals, ALocale);
    if (!AStandardDeviation)
        return mean;
    // E.g. mean 12.345 and SD 0.5 with one decimal give "12.3 ± 0.5".
    return mean + QStringLiteral(" ± ") + HistoryNumberText(*AStandardDeviation, ADecimals, ALocale);
}

QString THistoryValueColumn::Heading() const
{
    // The unit goes in brackets after the name, as in "Firmness [N]"; with an empty unit there are
    // no brackets.
    return Unit.isEmpty() ? ValueName : QStringLiteral("%1 [%2]").arg(ValueName, Unit);
}

std::vector<THistoryValueColumn> HistoryValueColumns(const std::vector<THistorySeriesSummary>& ARows)
{
    std::vector<THistoryValueColumn> columns;
    for (const THistorySeriesSummary& row : ARows)
        for (const THistoryValueSummary& value : row.Values) {
            // Columns appear in the order first met over the rows; one name with two units makes
            // two columns, and a column takes the largest decimals any row gives it, e.g. 1 and 2
            // give 2.
            const auto known = std::find_if(columns.begin(), columns.end(), [&](const THistoryValueColumn& c) {
                return c.ValueName == value.ValueName && c.Unit == value.Unit;
            });
            if (known == columns.end())
                columns.push_back({value.ValueName, value.Unit, value.Decimals});
            else
                known->Decimals = std::max(known->Decimals, value.Decimals);
        }
    return columns;
}

const THistoryValueSummary* ValueOf(const THistorySeriesSummary& ARow, const THistoryValueColumn& AColumn)
{
    // The first value with the column's name and unit, or null when the row has none.
    for (const THistoryValueSummary& value : ARow.Values)
        if (value.ValueName == AColumn.ValueName && value.Unit == AColumn.Unit)
            return &value;
    return nullptr;
}

std::vector<THistoryTrendPoint> HistoryTrendPoints(const std::vector<THistorySeriesSummary>& ARows,
                                                   const THistoryValueColumn& AColumn)
{
    std::vector<THistoryTrendPoint> points;
    points.reserve(ARows.size());
    for (const THistorySeriesSummary& row : ARows) {
        const THistoryValueSummary* value = ValueOf(row, AColumn);
        // Rows without this value or without a mean make no point.
        if (!value || !value->Mean)
            continue;
        const THistorySeries& series = row.Series;
        points.push_back({series.Id, series.Started, series.ConfigurationName, series.DeliveryCode, series.TimeCode,
                          value->Count, *value->Mean, value->StandardDeviation});
    }
    // Oldest first; the sort is stable, so series started at the same time keep their row order.
    std::stable_sort(points.begin(), points.end(),
                     [](const THistoryTrendPoint& a, const THistoryTrendPoint& b) { return a.Started < b.Started; });
    return points;
}

THistoryFilterChoices HistoryFilterChoicesOf(const std::vector<THistorySeriesSummary>& ARows)
{
    QSet<QString> configurations, deliveryCodes, timeCodes, stations;
    for (const THistorySeriesSummary& row : ARows) {
        configurations.insert(row.Series.ConfigurationName);
        deliveryCodes.insert(row.Series.DeliveryCode);
        timeCodes.insert(row.Series.TimeCode);
        stations.insert(row.Series.Station);
    }
    const auto sorted = [](QSet<QString>& ATexts) {
        // Empty names are dropped, so a series without a delivery code adds no blank choice; each
        // list holds each text once, sorted.
        ATexts.remove(QString());
        QStringList texts(ATexts.begin(), ATexts.end());
        texts.sort();
        return texts;
    };
    return {sorted(configurations), sorted(deliveryCodes), sorted(timeCodes), sorted(stations)};
}

QStringList HistoryHeadings(const std::vector<THistoryValueColumn>& AColumns)
{
    QStringList headings{QStringLiteral("Date"),    QStringLiteral("Configuration"), QStringLiteral("Delivery code"),
                         QStringLiteral("Time code"), QStringLiteral("Station"),     QStringLiteral("Fruits")};
    // Value headings follow the six fixed ones, so value column k sits at hcFirstValue + k, as
    // HistoryCellText reads it.
    for (const THistoryValueColumn& column : AColumns)
        headings += column.Heading();
    return headings;
}

QString HistoryCellText(const THistorySeriesSummary& ARow, int AColumn,
                        const std::vector<THistoryValueColumn>& AColumns, const QLocale& ALocale)
{
    // Below hcFirstValue the column is a fixed one; from there on, AColumn - hcFirstValue indexes
    // AColumns, and a column past the list is empty.
    if (AColumn < hcFirstValue)
        return FixedText(ARow, AColumn);
    const std::size_t index = std::size_t(AColumn - hcFirstValue);
    if (index >= AColumns.size())
        return {};
    const THistoryValueSummary* value = ValueOf(ARow, AColumns[index]);
    // A missing value, or one without a mean, shows "-".
    if (!value || !value->Mean)
        return QStringLiteral("-");
    return MeanAndSdText(*value->Mean, value->StandardDeviation, value->Decimals, ALocale);
}

void SortHistoryRows(std::vector<THistorySeriesSummary>& ARows, int AColumn, Qt::SortOrder AOrder,
                     const std::vector<THistoryValueColumn>& AColumns)
{
    const bool ascending = AOrder == Qt::AscendingOrder;
    // -1 before, 0 tied, 1 after, in ascending order.
    const auto compare = [&](const THistorySeriesSummary& a, const THistorySeriesSummary& b) -> int {
        // Date and fruit count compare as numbers (milliseconds and counts); other fixed columns
        // compare their shown text in locale order, so configurations sort together with their
        // kind marks.
        if (AColumn == hcDate || AColumn == hcFruits) {
            const qint64 x = AColumn == hcDate ? a.Series.Started.toMSecsSinceEpoch() : a.Fruits;
            const qint64 y = AColumn == hcDate ? b.Series.Started.toMSecsSinceEpoch() : b.Fruits;
            return x < y ? -1 : x > y ? 1 : 0;
        }
        if (AColumn < hcFirstValue)
            return FixedText(a, AColumn).localeAwareCompare(FixedText(b, AColumn));
        return 0;
    };
    std::stable_sort(ARows.begin(), ARows.end(), [&](const THistorySeriesSummary& a, const THistorySeriesSummary& b) {
        // For a value column, rows with a mean come before those without in either order, and
        // means then compare in the chosen direction.
        if (AColumn >= hcFirstValue && std::size_t(AColumn - hcFirstValue) < AColumns.size()) {
            const THistoryValueColumn& column = AColumns[std::size_t(AColumn - hcFirstValue)];
            const THistoryValueSummary* x = ValueOf(a, column);
            const THistoryValueSummary* y = ValueOf(b, column);
            const bool hasX = x && x->Mean, hasY = y && y->Mean;
            if (hasX != hasY)
                return hasX; // without a number last
            // Reached only when both sides agree on having a mean, so y's mean exists whenever x's
            // does.
            if (hasX && *x->Mean != *y->Mean)
                return ascending ? *x->Mean < *y->Mean : *x->Mean > *y->Mean;
        } else if (const int order = compare(a, b); order != 0) {
            return ascending ? order < 0 : order > 0;
        }
        // Ties in any column, and a value column past the list, fall back to the newest started
        // first, so equal keys still get a fixed order.
        return a.Series.Started > b.Series.Started;
    });
}

QStringList HistoryCsvLines(const std::vector<THistorySeriesSummary>& ARows,
                            const std::vector<THistoryValueColumn>& AColumns, const QLocale& ALocale)
{
    // A locale writing decimals with a comma gets ';' as separator, so a value such as 1,5 stays
    // one field; any other locale gets ','.
    const QChar separator = ALocale.decimalPoint() == QStringLiteral(",") ? u';' : u',';
    const auto join = [&](const QStringList& AFields) {
        QStringList fields;
        for (const QString& field : AFields)
            fields += CsvField(field, separator);
        return fields.join(separator);
    };
    // The CSV has the fixed headings, then Comment, then three columns per value, e.g. "Firmness
    // [N] mean", "Firmness [N] SD" and "Firmness [N] n".
    QStringList headings = HistoryHeadings({});
    headings += QStringLiteral("Comment");
    for (const THistoryValueColumn& column : AColumns)
        headings << column.Heading() + QStringLiteral(" mean") << column.Heading() + QStringLiteral(" SD")
                 << column.Heading() + QStringLiteral(" n");
    QStringList lines{join(headings)};
    for (const THistorySeriesSummary& row : ARows) {
        QStringList fields;
        for (int column = hcDate; column < hcFirstValue; ++column)
            fields += FixedText(row, column);
        fields += row.Series.Comment;
        for (const THistoryValueColumn& column : AColumns) {
            const THistoryValueSummary* value = ValueOf(row, column);
            const bool hasMean = value && value->Mean;
            // Means and SDs get one decimal more than the column shows, e.g. 2 decimals in the
            // table give 3 in the file; a missing mean leaves both empty, while n is written
            // whenever the row has the value at all.
            fields << (hasMean ? HistoryNumberText(*value->Mean, column.Decimals + 1, ALocale) : QString())
                   << (hasMean && value->StandardDeviation
                           ? HistoryNumberText(*value->StandardDeviation, column.Decimals + 1, ALocale)
                           : QString())
                   << (value ? QString::number(value->Count) : QString());
        }
        lines += join(fields);
    }
    return lines;
}

} // namespace qlx::studio
