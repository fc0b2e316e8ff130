#include "studio/store/HistoryWrites.h"

#include "studio/store/CurveBlob.h"
#include "studio/store/HistoryDatabase.h"
#include "studio/store/HistoryQueries.h"
#include "studio/store/SeriesValuesBlob.h"

#include <QCryptographicHash>
#include <QSqlError>
#include <cmath>

namespace qlx::studio {
namespace {

QVariant Nullable(const std::optional<double>& AValue)
{
    return AValue ? QVariant(*AValue) : QVariant(QMetaType(QMetaType::Double));
}

// Count, mean and sample SD of each value over the series' fruits, from
// the results kept so far.
std::optional<QString> UpdateSeriesValues(const QSqlDatabase& ADatabase, const QString& ASeriesId)
{
    std::vector<THistoryValueSummary> values;
    std::vector<std::vector<double>> numbers;
    QSqlQuery query(ADatabase);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral(
        "SELECT position, value_name, unit, decimals, value FROM result WHERE series_id = ? ORDER BY position"));
    if (!RunPrepared(query, {ASeriesId}))
        return SqlErrorText(query.lastError());
    while (query.next()) {
        const auto position = std::size_t(query.value(0).toInt());
        if (position >= values.size()) {
            values.resize(position + 1);
            numbers.resize(position + 1);
        }
        THistoryValueSummary& value = values[position];
        if (value.ValueName.isEmpty()) {
            value.ValueName = query.value(1).toString();
            value.Unit = query.value(2).toString();
        }
        value.Decimals = std::max(value.Decimals, query.value(3).toInt());
        if (!query.value(4).isNull())
            numbers[position].push_back(query.value(4).toDouble());
    }
    for (std::size_t position = 0; position < values.size(); ++position) {
        // Two passes, so that equal numbers give exactly SD 0.
        const std::vector<double>& of = numbers[position];
        THistoryValueSummary& value = values[position];
        value.Count = int(of.size());
        if (of.empty())
            continue;
        double sum = 0.0;
        for (double number : of)
            sum += number;
        value.Mean = sum / double(of.size());
        if (of.size() < 2)
            continue;
        double squares = 0.0;
        for (double number : of)
            squares += (number - *value.Mean) * (number - *value.Mean);
        value.StandardDeviation = std::sqrt(squares / double(of.size() - 1));
    }
    query.prepare(QStringLiteral("UPDATE series SET value_summary = ? WHERE id = ?"));
    if (!RunPrepared(query, {EncodeSeriesValues(values), ASeriesId}))
        return SqlErrorText(query.lastError());
    return std::nullopt;
}

} // namespace

bool RunPrepared(QSqlQuery& AQuery, std::initializer_list<QVariant> AValues)
{
    int position = 0;
    for (const QVariant& value : AValues) {
        const bool nullText = value.typeId() == QMetaType::QString && value.toString().isNull();
        AQuery.bindValue(position++, nullText ? QVariant(QStringLiteral("")) : value);
    }
    return AQuery.exec();
}

QString SqlErrorText(const QSqlError& AError)
{
    const QString text = AError.text().trimmed();
    return text.isEmpty() ? QStringLiteral("unknown error") : text;
}

std::optional<QString> WriteHistoryEntry(const QSqlDatabase& ADatabase, const THistoryEntry& AEntry, bool& AKept)
{
    AKept = false;
    const THistorySeries& series = AEntry.Series;
    const THistoryMeasurement& measurement = AEntry.Measurement;
    const QString seriesId = StoredId(series.Id);
    const QString measurementId = StoredId(measurement.Id);
    QSqlQuery query(ADatabase);
    const auto failed = [&] { return std::optional<QString>(SqlErrorText(query.lastError())); };

    const QString configurationId = QString::fromLatin1(
        QCryptographicHash::hash(series.ConfigurationXml.toUtf8(), QCryptographicHash::Sha1).toHex());
    query.prepare(QStringLiteral("INSERT INTO configuration (id, xml) VALUES (?, ?) ON CONFLICT (id) DO NOTHING"));
    if (!RunPrepared(query, {configurationId, series.ConfigurationXml}))
        return failed();
    query.prepare(QStringLiteral(
        "INSERT INTO series (id, kind, started_ms, ended_ms, configuration_name, resolution,"
        " comment, delivery_code, time_code, station, user_login, program_version, driver_version,"
        " instrument_model, instrument_firmware, source, fruits, deleted_ms, value_summary, configuration_id)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, NULL, ?, ?) ON CONFLICT (id) DO NOTHING"));
    if (!RunPrepared(query, {seriesId, int(series.Kind), StoredTime(series.Started), StoredTime(measurement.Time),
                             series.ConfigurationName, int(series.Resolution), series.Comment, series.DeliveryCode,
                             series.TimeCode, series.Station, series.UserLogin, series.ProgramVersion,
                             series.DriverVersion, series.InstrumentModel, series.InstrumentFirmware, series.Source,
                             EncodeSeriesValues({}), configurationId}))
        return failed();

    query.prepare(QStringLiteral("INSERT INTO measurement (id, series_id, idx, taken_ms, points) VALUES (?, ?, ?, ?, ?)"
                                 " ON CONFLICT (id) DO NOTHING"));
    if (!RunPrepared(query, {measurementId, seriesId, measurement.Index, StoredTime(measurement.Time),
                             EncodeCurve(measurement.Points)}))
        return failed();
    if (query.numRowsAffected() == 0)
        return std::nullopt; // kept before

    query.prepare(QStringLiteral("INSERT INTO result (measurement_id, series_id, position, value_name, internal_name,"
                                 " unit, decimals, value) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    for (std::size_t position = 0; position < measurement.Results.size(); ++position) {
        const THistoryResult& result = measurement.Results[position];
        if (!RunPrepared(query, {measurementId, seriesId, int(position), result.ValueName, result.InternalName,
                                 result.Unit, result.Decimals, Nullable(result.Value)}))
            return failed();
    }
    const qint64 taken = StoredTime(measurement.Time);
    query.prepare(QStringLiteral("UPDATE series SET fruits = fruits + 1,"
                                 " ended_ms = CASE WHEN ended_ms < ? THEN ? ELSE ended_ms END WHERE id = ?"));
    if (!RunPrepared(query, {taken, taken, seriesId}))
        return failed();
    if (std::optional<QString> reason = UpdateSeriesValues(ADatabase, seriesId))
        return reason;
    AKept = true;
    return std::nullopt;
}

std::optional<QString> ApplyHistoryMigrations(const QSqlDatabase& ADatabase, const THistoryMigrations& AMigrations,
                                              int AFrom, QString& AFailedStep)
{
    QSqlQuery query(ADatabase);
    for (const THistoryMigration& migration : AMigrations) {
        if (migration.Version <= AFrom)
            continue;
        for (const QString& statement : migration.Statements)
            if (!query.exec(statement)) {
                AFailedStep = QStringLiteral(" to %1").arg(migration.Version);
                return SqlErrorText(query.lastError());
            }
        query.prepare(QStringLiteral("UPDATE schema_info SET version = ?"));
        if (!RunPrepared(query, {migration.Version}))
            return SqlErrorText(query.lastError());
    }
    return std::nullopt;
}

std::optional<QString> InSqlTransaction(const QSqlDatabase& ADatabase,
                                        const std::function<std::optional<QString>()>& AWork)
{
    QSqlDatabase db = ADatabase;
    if (!db.transaction())
        return SqlErrorText(db.lastError());
    if (std::optional<QString> reason = AWork()) {
        db.rollback();
        return reason;
    }
    if (!db.commit()) {
        const QString reason = SqlErrorText(db.lastError());
        db.rollback();
        return reason;
    }
    return std::nullopt;
}

} // namespace qlx::studio
