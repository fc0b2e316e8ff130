/*
 * Builds the records that the history stores: the local station, a new series from a measurement
 * configuration, and one measurement with its points and result values. NewHistorySeries and
 * HistoryMeasurementOf each give a fresh random id. The series takes its name, resolution and
 * comment from the configuration's evaluation settings. A measurement's results follow the given
 * columns one for one, in their order.
 */
#include "studio/app/HistoryEntries.h"

#include "studio/app/AppVersion.h"
#include "studio/app/SeriesStatistics.h"
#include "studio/model/UQLXMeasurement.h"
#include "studio/model/UQLXMeasurementConfiguration.h"

#include <QFile>
#include <QSysInfo>

namespace qlx::studio {
namespace {

// A configuration file is a few kilobytes; a bigger one is not kept whole.
constexpr qint64 MaxConfigurationXmlSize = 1024 * 1024;

} // namespace

THistoryStation LocalHistoryStation()
{
    THistoryStation station;
    station.Station = QSysInfo::machineHostName();
    // USER is tried first, then USERNAME; when neither is set, the login is empty.
    station.UserLogin = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    station.ProgramVersion = GetAppVersion();
    return station;
}

QString ConfigurationXmlOf(const TQLXMeasurementConfiguration& AConfiguration)
{
    QFile file(AConfiguration.Filename());
    // No file name, a file that cannot be opened, or one over 1 MiB gives an empty text instead of
    // a failure.
    if (AConfiguration.Filename().isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > MaxConfigurationXmlSize)
        return {};
    return QString::fromUtf8(file.readAll());
}

THistorySeries NewHistorySeries(THistorySeriesKind AKind, const TQLXMeasurementConfiguration& AConfiguration,
                                const THistoryStation& AStation, const QDateTime& AStarted)
{
    const TQLXMeasurementEvaluationConfiguration& evaluation = AConfiguration.MeasurementEvaluation();
    THistorySeries series;
    series.Id = QUuid::createUuid();
    series.Kind = AKind;
    series.Started = AStarted;
    // Ended starts equal to Started.
    series.Ended = AStarted;
    series.ConfigurationName = evaluation.Name();
    series.ConfigurationXml = ConfigurationXmlOf(AConfiguration);
    series.Resolution = evaluation.DisplacementResolution();
    series.Comment = evaluation.Comment();
    series.Station = AStation.Station;
    series.UserLogin = AStation.UserLogin;
    series.ProgramVersion = AStation.ProgramVersion;
    series.DriverVersion = AStation.DriverVersion;
    return series;
}

THistoryMeasurement HistoryMeasurementOf(const TQLXMeasurement& AMeasurement,
                                         const std::vector<TResultValueColumn>& AColumns, int AIndex,
                                         const QDateTime& ATime)
{
    THistoryMeasurement measurement;
    measurement.Id = QUuid::createUuid();
    measurement.Index = AIndex;
    measurement.Time = ATime;
    measurement.Points = AMeasurement.DataPoints();
    measurement.Results.reserve(AColumns.size());
    for (const TResultValueColumn& column : AColumns) {
        THistoryResult result{column.Label, {}, column.ValueUnit, 0, std::nullopt};
        const auto& evaluations = AMeasurement.Evaluations();
        // The internal name is looked up only when both indices are in range; otherwise it stays
        // empty.
        if (column.EvaluationIndex < evaluations.size()) {
            const TQLXMeasurementEvaluationValues& values = evaluations[column.EvaluationIndex]->GetValues();
            if (column.ValueIndex < values.size())
                result.InternalName = values[column.ValueIndex].ValueInternalName;
        }
        // Kept as shown, so the history agrees with the logs, the tables and
        // a series imported from its logs.
        if (const TResultNumber number = ResultValue(AMeasurement, column); number.IsNumber()) {
            // A value that is no number leaves the result without a value and with 0 decimals.
            result.Value = number.Shown();
            result.Decimals = number.Decimals();
        }
        measurement.Results.push_back(std::move(result));
    }
    return measurement;
}

} // namespace qlx::studio
