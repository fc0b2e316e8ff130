#pragma once
// The history as the workbench uses it: fruits handed over to be kept
// (written on a worker, never on the caller's thread), what waits to be
// written, and the queries of the history window. The local file is one
// implementation; a server for several stations can be another.

#include "studio/store/HistoryQueries.h"

#include <QObject>

namespace qlx::studio {

// How far writing has got. Waiting counts the fruits handed over that are
// not in the history yet; they are kept in memory and, where it can be
// written, in the pending file, and written as soon as the history can be.
struct THistoryWriteState {
    int Waiting = 0;
    QString Problem; // why they wait; empty when nothing waits
    // With a server: the fruits in the history that wait to be sent to it,
    // and why; they are sent in order as soon as it takes them.
    int WaitingForServer = 0;
    QString ServerProblem;

    bool operator==(const THistoryWriteState&) const = default;
};

class IHistoryStore : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Hands one finished fruit over; returns at once.
    virtual void KeepMeasurement(const THistoryEntry& AEntry) = 0;
    virtual THistoryWriteState WriteState() const = 0;

    // Why the history can only be read or not at all; empty when it can be written.
    virtual QString ReadOnlyReason() const = 0;

    // What the window says above the history when it shows not what it
    // should (the station's own history while the server cannot be read).
    virtual QString ReadingNotice() const { return {}; }

    // Queries for the window; they fail with EQLXError.
    virtual std::vector<THistorySeriesSummary> FindSeries(const THistoryFilter& AFilter) = 0;
    virtual std::optional<THistoryStoredSeries> LoadSeries(const QUuid& ASeriesId) = 0;
    virtual THistoryFilterChoices FilterChoices() = 0;

    // Moves a series into the deleted ones (restorable for DeletedKeptDays
    // days) and back; fail with EQLXError.
    virtual void DeleteSeries(const QUuid& ASeriesId) = 0;
    virtual void RestoreSeries(const QUuid& ASeriesId) = 0;

    static constexpr int DeletedKeptDays = 30;

signals:
    void WriteStateChanged(const qlx::studio::THistoryWriteState& AState);
    // Once per series: one of its fruits could not be written yet.
    void SeriesWriteFailed(const QUuid& ASeriesId, const QString& AProblem);
    // A fruit is in the history (committed).
    void MeasurementKept(const QUuid& AMeasurementId);
};

} // namespace qlx::studio
