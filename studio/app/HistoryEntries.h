#pragma once
// The history's records made from what the workbench holds: the series a
// station starts with a configuration, and each finished measurement with
// its results as numbers.

#include "studio/store/HistoryRecords.h"

#include <vector>

namespace qlx::studio {

class TQLXMeasurement;
class TQLXMeasurementConfiguration;
struct TResultValueColumn;

// Who and what measures: the same for every series of a run of the program.
struct THistoryStation {
    QString Station;   // the host name unless set otherwise
    QString UserLogin; // the login name of the user
    QString ProgramVersion;
    QString DriverVersion;
};

// This computer's name and its user's login name, the program's version;
// the driver is left for the caller, who knows it.
THistoryStation LocalHistoryStation();

// The configuration's file as it is now (the XML the series was measured
// with); empty when it has no file or the file cannot be read.
QString ConfigurationXmlOf(const TQLXMeasurementConfiguration& AConfiguration);

// A new series (a new unique id) of the kind, started at AStarted.
THistorySeries NewHistorySeries(THistorySeriesKind AKind, const TQLXMeasurementConfiguration& AConfiguration,
                                const THistoryStation& AStation, const QDateTime& AStarted);

// The measurement as the history keeps it (a new unique id): its curve and,
// for every column of the configuration, the value as a number with the
// decimals its text shows; a text that is no number ("-") is kept as not
// computed.
THistoryMeasurement HistoryMeasurementOf(const TQLXMeasurement& AMeasurement,
                                         const std::vector<TResultValueColumn>& AColumns, int AIndex,
                                         const QDateTime& ATime);

} // namespace qlx::studio
