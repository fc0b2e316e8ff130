#pragma once
// What the history keeps, as plain values: a series with everything needed to
// tell later where, how and by whom it was measured, and its measurements
// with their curves and results as numbers. Times are UTC milliseconds when
// stored; here they are QDateTime.

#include "studio/model/QLXTypes.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace qlx::studio {

// How a series came into the history. Stored as its number: never renumber.
enum class THistorySeriesKind : int {
    Measured = 0,   // fruits measured on the instrument
    Reanalysis = 1, // a stored series evaluated again ("Open series…")
    Import = 2,     // read from a folder of experiment logs
};

struct THistorySeries {
    QUuid Id;
    THistorySeriesKind Kind = THistorySeriesKind::Measured;
    QDateTime Started;
    QDateTime Ended; // the time of its newest measurement
    QString ConfigurationName;
    QString ConfigurationXml; // the whole configuration as it was
    TDisplacementResolution Resolution = dr01;
    QString Comment;
    QString DeliveryCode; // empty when not given
    QString TimeCode;
    QString Station;
    QString UserLogin;
    QString ProgramVersion;
    QString DriverVersion;
    QString InstrumentModel;
    QString InstrumentFirmware;
    QString Source; // where an import or a re-analysis was read from
};

// One result value of one measurement. Value is empty when the evaluation
// could not compute it (a slope without a line).
struct THistoryResult {
    QString ValueName;    // as the tables label it, with the evaluation's caption
    QString InternalName; // the key of the data exchange, e.g. "MAX-FORCE"; empty for imports
    QString Unit;
    int Decimals = 0;
    std::optional<double> Value;

    bool operator==(const THistoryResult&) const = default;
};

struct THistoryMeasurement {
    QUuid Id;
    int Index = 0; // 1 for the series' first fruit
    QDateTime Time;
    TDataPoints Points;
    std::vector<THistoryResult> Results; // in the configuration's order
};

// One fruit as it is kept: the series it belongs to travels with it, so that
// each fruit can be written (or sent) on its own, and a series written twice
// is stored once.
struct THistoryEntry {
    THistorySeries Series;
    THistoryMeasurement Measurement;
};

} // namespace qlx::studio
