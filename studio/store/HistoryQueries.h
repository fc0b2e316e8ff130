#pragma once
// What the history window asks of the history: the series that pass a
// filter with the mean and SD of each of their values, a whole series with
// its fruits, and the choices the filters offer.

#include "studio/store/HistoryRecords.h"

#include <QDate>
#include <QSqlDatabase>
#include <QStringList>

namespace qlx::studio {

// Empty texts and missing dates do not filter. Dates are local days, both
// included; the text is looked for in the comment, ignoring case.
struct THistoryFilter {
    std::optional<QDate> From;
    std::optional<QDate> To;
    QString ConfigurationName;
    QString DeliveryCode;
    QString TimeCode;
    QString Station;
    QString CommentText;
    bool Deleted = false; // the deleted series (restorable) instead of the others

    bool operator==(const THistoryFilter&) const = default;
};

// Mean and SD of one result value over the fruits of a series that have a
// number for it.
struct THistoryValueSummary {
    QString ValueName;
    QString Unit;
    int Decimals = 0;
    int Count = 0;
    std::optional<double> Mean;
    std::optional<double> StandardDeviation; // none below two numbers
};

struct THistorySeriesSummary {
    THistorySeries Series; // without its configuration's XML
    int Fruits = 0;
    std::optional<QDateTime> Deleted;
    std::vector<THistoryValueSummary> Values; // in the configuration's order
};

struct THistoryStoredSeries {
    THistorySeries Series;
    std::vector<THistoryMeasurement> Measurements; // by index
};

struct THistoryFilterChoices {
    QStringList ConfigurationNames;
    QStringList DeliveryCodes;
    QStringList TimeCodes;
    QStringList Stations;
};

// The queries run on a connection of the calling thread; each fails with
// EQLXError naming what could not be read.
std::vector<THistorySeriesSummary> FindHistorySeries(const QSqlDatabase& ADatabase, const THistoryFilter& AFilter);
std::optional<THistoryStoredSeries> LoadHistorySeries(const QSqlDatabase& ADatabase, const QUuid& ASeriesId);
THistoryFilterChoices HistoryFilterChoices(const QSqlDatabase& ADatabase);
// One fruit with its series (and the configuration's XML) as it was kept,
// for sending it on; none when no fruit has that id.
std::optional<THistoryEntry> LoadHistoryEntry(const QSqlDatabase& ADatabase, const QUuid& AMeasurementId);

} // namespace qlx::studio
