/*
 * Builds the read queries of the history window on a connection the caller passes in. Each query
 * is prepared, bound and run by Prepare, which throws EQLXError naming what could not be read.
 * Rows are turned into records by shared helpers that depend on a fixed column order: the series
 * columns first, then extra columns at known positions. LoadHistorySeries reads a series, then its
 * fruits, then their results in three queries, and joins results to fruits through a hash of fruit
 * ids.
 */
#include "studio/store/HistoryQueries.h"

#include "studio/model/QLXError.h"
#include "studio/store/CurveBlob.h"
#include "studio/store/HistoryDatabase.h"
#include "studio/store/SeriesValuesBlob.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace qlx::studio {
namespace {

const QString SeriesWithConfiguration =
    QStringLiteral(" FROM series s LEFT JOIN configuration c ON c.id = s.configuration_id");
const QString SeriesColumns = QStringLiteral(
    "s.id, s.kind, s.started_ms, s.ended_ms, s.configuration_name, s.resolution, s.comment, s.delivery_code,"
    " s.time_code, s.station, s.user_login, s.program_version, s.driver_version, s.instrument_model,"
    " s.instrument_firmware, s.source, s.fruits, s.deleted_ms, s.value_summary");
// Must match the number of names in SeriesColumns: c.xml, when selected, is read at this position.
constexpr int SeriesColumnCount = 19;

[[noreturn]] void Refuse(const QString& AWhat, const QSqlQuery& AQuery)
{
    throw EQLXError(QStringLiteral("Cannot read %1 from the history: %2").arg(AWhat, AQuery.lastError().text()));
}

// The WHERE clause of a filter over "series s" and its values in order.
struct TCondition {
    QString Sql;
    QVariantList Values;
};

// Example: "50%_a!" lowers to "50%_a!", becomes "50!%!_a!!" and then "%50!%!_a!!%". The '!' is
// doubled first so that the escapes added for '%' and '_' are not doubled themselves.
QString LikePattern(const QString& AText)
{
    QString escaped = AText.toLower();
    escaped.replace(u'!', QStringLiteral("!!")).replace(u'%', QStringLiteral("!%")).replace(u'_', QStringLiteral("!_"));
    return u'%' + escaped + u'%';
}

TCondition FilterCondition(const THistoryFilter& AFilter)
{
    TCondition condition;
    // Every filter starts with the deletion test, so the added conditions can always be joined
    // with AND.
    condition.Sql = AFilter.Deleted ? QStringLiteral(" WHERE s.deleted_ms IS NOT NULL")
                                    : QStringLiteral(" WHERE s.deleted_ms IS NULL");
    const auto add = [&](const QString& ASql, const QVariant& AValue) {
        condition.Sql += QStringLiteral(" AND ") + ASql;
        condition.Values += AValue;
    };
    if (AFilter.From)
        add(QStringLiteral("s.started_ms >= ?"), StoredTime(AFilter.From->startOfDay()));
    if (AFilter.To)
        add(QStringLiteral("s.started_ms < ?"), StoredTime(AFilter.To->addDays(1).startOfDay()));
    if (!AFilter.ConfigurationName.isEmpty())
        add(QStringLiteral("s.configuration_name = ?"), AFilter.ConfigurationName);
    if (!AFilter.DeliveryCode.isEmpty())
        add(QStringLiteral("s.delivery_code = ?"), AFilter.DeliveryCode);
    if (!AFilter.TimeCode.isEmpty())
        add(QStringLiteral("s.time_code = ?"), AFilter.TimeCode);
    if (!AFilter.Station.isEmpty())
        add(QStringLiteral("s.station = ?"), AFilter.Station);
    if (!AFilter.CommentText.isEmpty())
        add(QStringLiteral("LOWER(s.comment) LIKE ? ESCAPE '!'"), LikePattern(AFilter.CommentText));
    return condition;
}

void Prepare(QSqlQuery& AQuery, const QString& ASql, const QVariantList& AValues, const QString& AWhat)
{
    AQuery.setForwardOnly(true);
    if (!AQuery.prepare(ASql))
        Refuse(AWhat, AQuery);
    // Values are bound by position in the order the conditions were added, which matches the order
    // of the '?' marks in the SQL.
    for (int i = 0; i < AValues.size(); ++i)
        AQuery.bindValue(i, AValues[i]);
    if (!AQuery.exec())
        Refuse(AWhat, AQuery);
}

std::optional<double> OptionalNumber(const QVariant& AValue)
{
    // A NULL column becomes no value rather than 0.
    return AValue.isNull() ? std::nullopt : std::optional<double>(AValue.toDouble());
}

// The series columns from position 0 on (SeriesColumns).
THistorySeries SeriesFromRow(const QSqlQuery& AQuery)
{
    THistorySeries series;
    series.Id = QUuid::fromString(AQuery.value(0).toString());
    series.Kind = THistorySeriesKind(AQuery.value(1).toInt());
    series.Started = TimeFromStored(AQuery.value(2).toLongLong());
    series.Ended = TimeFromStored(AQuery.value(3).toLongLong());
    series.ConfigurationName = AQuery.value(4).toString();
    // A stored number outside the range from dr05 to dr001 is clamped into it, so the cast always
    // gives a value in that range.
    series.Resolution = TDisplacementResolution(std::clamp(AQuery.value(5).toInt(), int(dr05), int(dr001)));
    series.Comment = AQuery.value(6).toString();
    series.DeliveryCode = AQuery.value(7).toString();
    series.TimeCode = AQuery.value(8).toString();
    series.Station = AQuery.value(9).toString();
    series.UserLogin = AQuery.value(10).toString();
    series.ProgramVersion = AQuery.value(11).toString();
    series.DriverVersion = AQuery.value(12).toString();
    series.InstrumentModel = AQuery.value(13).toString();
    series.InstrumentFirmware = AQuery.value(14).toString();
    series.Source = AQuery.value(15).toString();
    return series;
}

// id, idx, taken_ms, points from position 0 on.
THistoryMeasurement MeasurementFromRow(const QSqlQuery& AQuery)
{
    THistoryMeasurement measurement;
    measurement.Id = QUuid::fromString(AQuery.value(0).toString());
    measurement.Index = AQuery.value(1).toInt();
    measurement.Time = TimeFromStored(AQuery.value(2).toLongLong());
    // A blob that DecodeCurve rejects stops the whole load rather than showing a wrong curve.
    std::optional<TDataPoints> points = DecodeCurve(AQuery.value(3).toByteArray());
    if (!points)
        throw EQLXError(QStringLiteral("Cannot read the curve of fruit %1 of the series from the history: "
                                       "it is damaged.").arg(measurement.Index));
    measurement.Points = std::move(*points);
    return measurement;
}

// AFirst skips leading columns: 1 where column 0 holds the measurement id, 0 where it does not.
THistoryResult ResultFromRow(const QSqlQuery& AQuery, int AFirst)
{
    return {AQuery.value(AFirst).toString(), AQuery.value(AFirst + 1).toString(), AQuery.value(AFirst + 2).toString(),
            AQuery.value(AFirst + 3).toInt(), OptionalNumber(AQuery.value(AFirst + 4))};
}

QStringList DistinctTexts(const QSqlDatabase& ADatabase, const QString& AColumn)
{
    QSqlQuery query(ADatabase);
    // The column name is put into the text because names cannot be bound; callers pass only fixed
    // column names. Deleted series and empty texts are left out of the choices.
    Prepare(query,
            QStringLiteral("SELECT DISTINCT %1 FROM series WHERE deleted_ms IS NULL AND %1 <> '' ORDER BY %1").arg(AColumn),
            {}, QStringLiteral("the filter choices"));
    QStringList texts;
    while (query.next())
        texts += query.value(0).toString();
    return texts;
}

} // namespace

std::vector<THistorySeriesSummary> FindHistorySeries(const QSqlDatabase& ADatabase, const THistoryFilter& AFilter)
{
    const TCondition condition = FilterCondition(AFilter);
    std::vector<THistorySeriesSummary> found;
    {
        QSqlQuery query(ADatabase);
        // Newest first; s.id breaks ties between equal start times so the order stays the same
        // between runs.
        Prepare(query,
                QStringLiteral("SELECT ") + SeriesColumns + QStringLiteral(" FROM series s") + condition.Sql
                    + QStringLiteral(" ORDER BY s.started_ms DESC, s.id"),
                condition.Values, QStringLiteral("the series"));
        while (query.next()) {
            THistorySeriesSummary summary;
            summary.Series = SeriesFromRow(query);
            // Columns 16 to 18 follow the sixteen that SeriesFromRow reads; they are used only by
            // this summary.
            summary.Fruits = query.value(16).toInt();
            if (!query.value(17).isNull())
                summary.Deleted = TimeFromStored(query.value(17).toLongLong());
            // A damaged summary shows no values rather than wrong ones.
            summary.Values = DecodeSeriesValues(query.value(18).toByteArray()).value_or(std::vector<THistoryValueSummary>());
            found.push_back(std::move(summary));
        }
    }
    return found;
}

std::optional<THistoryStoredSeries> LoadHistorySeries(const QSqlDatabase& ADatabase, const QUuid& ASeriesId)
{
    const QString id = StoredId(ASeriesId);
    THistoryStoredSeries stored;
    {
        QSqlQuery query(ADatabase);
        Prepare(query,
                QStringLiteral("SELECT ") + SeriesColumns + QStringLiteral(", c.xml") + SeriesWithConfiguration
                    + QStringLiteral(" WHERE s.id = ?"),
                {id}, QStringLiteral("the series"));
        if (!query.next())
            return std::nullopt;
        stored.Series = SeriesFromRow(query);
        stored.Series.ConfigurationXml = query.value(SeriesColumnCount).toString();
    }
    QHash<QString, std::size_t> positions;
    {
        QSqlQuery query(ADatabase);
        Prepare(query, QStringLiteral("SELECT id, idx, taken_ms, points FROM measurement WHERE series_id = ? ORDER BY idx, taken_ms"),
                {id}, QStringLiteral("the fruits"));
        while (query.next()) {
            THistoryMeasurement measurement = MeasurementFromRow(query);
            // Maps each fruit's id to its place in Measurements, so that results can be attached
            // to their fruit.
            positions.insert(query.value(0).toString(), stored.Measurements.size());
            stored.Measurements.push_back(std::move(measurement));
        }
    }
    QSqlQuery query(ADatabase);
    Prepare(query,
            QStringLiteral("SELECT measurement_id, value_name, internal_name, unit, decimals, value FROM result"
                           " WHERE series_id = ? ORDER BY measurement_id, position"),
            {id}, QStringLiteral("the results"));
    while (query.next()) {
        const auto position = positions.constFind(query.value(0).toString());
        // A result whose fruit was not loaded is skipped.
        if (position == positions.cend())
            continue;
        stored.Measurements[*position].Results.push_back(ResultFromRow(query, 1));
    }
    return stored;
}

THistoryFilterChoices HistoryFilterChoices(const QSqlDatabase& ADatabase)
{
    return {DistinctTexts(ADatabase, QStringLiteral("configuration_name")),
            DistinctTexts(ADatabase, QStringLiteral("delivery_code")),
            DistinctTexts(ADatabase, QStringLiteral("time_code")), DistinctTexts(ADatabase, QStringLiteral("station"))};
}

std::optional<THistoryEntry> LoadHistoryEntry(const QSqlDatabase& ADatabase, const QUuid& AMeasurementId)
{
    const QString id = StoredId(AMeasurementId);
    THistoryEntry entry;
    QString seriesId;
    {
        QSqlQuery query(ADatabase);
        Prepare(query, QStringLiteral("SELECT id, idx, taken_ms, points, series_id FROM measurement WHERE id = ?"), {id},
                QStringLiteral("the fruit"));
        if (!query.next())
            return std::nullopt;
        entry.Measurement = MeasurementFromRow(query);
        seriesId = query.value(4).toString();
    }
    {
        QSqlQuery query(ADatabase);
        Prepare(query,
                QStringLiteral("SELECT ") + SeriesColumns + QStringLiteral(", c.xml") + SeriesWithConfiguration
                    + QStringLiteral(" WHERE s.id = ?"),
                {seriesId}, QStringLiteral("the series"));
        // A fruit whose series row is gone also gives none.
        if (!query.next())
            return std::nullopt;
        entry.Series = SeriesFromRow(query);
        entry.Series.ConfigurationXml = query.value(SeriesColumnCount).toString();
    }
    QSqlQuery query(ADatabase);
    Prepare(query,
            QStringLiteral("SELECT value_name, internal_name, unit, decimals, value FROM result"
                           " WHERE measurement_id = ? ORDER BY position"),
            {id}, QStringLiteral("the results"));
    while (query.next())
        entry.Measurement.Results.push_back(ResultFromRow(query, 0));
    return entry;
}

} // namespace qlx::studio
