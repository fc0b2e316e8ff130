/*
 * Writes fruits with SQL that both the local file and the server accept. Write calls WriteOne for
 * each fruit: it inserts the configuration, the series, the fruit and its results, and every
 * insert ignores rows already there. Write then calls UpdateSeries once for each series that
 * gained fruits, which rebuilds that series' summary from all its stored results. Statements are
 * prepared once per connection through Prepared and reused. ApplyHistoryMigrations and
 * InSqlTransaction are the helpers a caller uses to bring a schema up to date and to wrap this
 * work in a transaction.
 */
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
    // A missing value becomes a null QVariant of type Double, so the statement gets a typed NULL
    // rather than a number.
    return AValue ? QVariant(*AValue) : QVariant(QMetaType(QMetaType::Double));
}

// Count, mean and sample SD of each value from the numbers of each fruit.
std::vector<THistoryValueSummary> SummaryOf(std::vector<THistoryValueSummary> AValues,
                                            const std::vector<std::vector<double>>& ANumbers)
{
    // ANumbers must have at least as many entries as AValues; UpdateSeries resizes both together.
    for (std::size_t position = 0; position < AValues.size(); ++position) {
        // Two passes, so that equal numbers give exactly SD 0.
        const std::vector<double>& of = ANumbers[position];
        THistoryValueSummary& value = AValues[position];
        // Count is the number of non-null values, so a value with no numbers has Count 0 and no
        // mean.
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
        // Sample SD divides by n-1. Example: for 2 and 4 the mean is 3, the squares sum to 2, and
        // SD = sqrt(2/1) ≈ 1.414. A single number gets a mean but no SD.
        value.StandardDeviation = std::sqrt(squares / double(of.size() - 1));
    }
    return AValues;
}

} // namespace

bool RunPrepared(QSqlQuery& AQuery, std::initializer_list<QVariant> AValues)
{
    // Parameters are bound by position from 0, in the order given, so the list must follow the
    // statement's '?' marks.
    int position = 0;
    for (const QVariant& value : AValues) {
        const bool nullText = value.typeId() == QMetaType::QString && value.toString().isNull();
        AQuery.bindValue(position++, nullText ? QVariant(QStringLiteral("")) : value);
    }
    // Callers read the failure from AQuery.lastError().
    return AQuery.exec();
}

QString SqlErrorText(const QSqlError& AError)
{
    const QString text = AError.text().trimmed();
    return text.isEmpty() ? QStringLiteral("unknown error") : text;
}

THistoryWriteStatements::THistoryWriteStatements(const QSqlDatabase& ADatabase) : FDatabase(ADatabase) {}

THistoryWriteStatements::~THistoryWriteStatements() = default;

// Queries are found by their exact SQL text with a linear search. Each is held by unique_ptr, so
// returned references stay valid while the vector grows.
QSqlQuery& THistoryWriteStatements::Prepared(const QString& ASql)
{
    for (auto& [sql, query] : FQueries)
        if (sql == ASql)
            return *query;
    auto query = std::make_unique<QSqlQuery>(FDatabase);
    // Forward-only results are enough, since every reader walks its rows once.
    query->setForwardOnly(true);
    // The result of prepare is not checked here; a bad statement shows up when it is run.
    query->prepare(ASql);
    FQueries.emplace_back(ASql, std::move(query));
    return *FQueries.back().second;
}

std::optional<QString> THistoryWriteStatements::Write(const std::vector<THistoryEntry>& AEntries,
                                                      std::vector<bool>& AKept)
{
    // Everything starts as not kept, so when a statement fails early the fruits not yet reached
    // stay false.
    AKept.assign(AEntries.size(), false);
    // Each series once, with the fruits it gained and its newest time.
    std::vector<std::tuple<QString, int, qint64>> series;
    for (std::size_t i = 0; i < AEntries.size(); ++i) {
        bool kept = false;
        // The first failure ends the whole batch. Series of fruits already written are then not
        // updated, and the caller's transaction is expected to roll back.
        if (std::optional<QString> reason = WriteOne(AEntries[i], kept))
            return reason;
        AKept[i] = kept;
        // A fruit kept before adds nothing to its series' count or end.
        if (!kept)
            continue;
        const QString id = StoredId(AEntries[i].Series.Id);
        const qint64 taken = StoredTime(AEntries[i].Measurement.Time);
        // Example: two new fruits of series S at times 100 and 90 give the single tuple (S, 2,
        // 100).
        auto known = std::find_if(series.begin(), series.end(), [&](const auto& s) { return std::get<0>(s) == id; });
        if (known == series.end())
            series.emplace_back(id, 1, taken);
        else
            std::get<1>(*known) += 1, std::get<2>(*known) = std::max(std::get<2>(*known), taken);
    }
    for (const auto& [id, fruits, latest] : series)
        if (std::optional<QString> reason = UpdateSeries(id, fruits, latest))
            return reason;
    return std::nullopt;
}

std::optional<QString> THistoryWriteStatements::WriteOne(const THistoryEntry& AEntry, bool& AKept)
{
    AKept = false;
    const THistorySeries& series = AEntry.Series;
    const THistoryMeasurement& measurement = AEntry.Measurement;
    const QString seriesId = StoredId(series.Id);
    const QString measurementId = StoredId(measurement.Id);
    const auto failed = [](const QSqlQuery& AQuery) { return std::optional<QString>(SqlErrorText(AQuery.lastError())); };

    // The configuration is named by the SHA-1 of its UTF-8 XML as 40 hex characters, so identical
    // XML is stored once and shared by every series that uses it.
    const QString configurationId = QString::fromLatin1(
        QCryptographicHash::hash(series.ConfigurationXml.toUtf8(), QCryptographicHash::Sha1).toHex());
    QSqlQuery& configuration =
        Prepared(QStringLiteral("INSERT INTO configuration (id, xml) VALUES (?, ?) ON CONFLICT (id) DO NOTHING"));
    if (!RunPrepared(configuration, {configurationId, series.ConfigurationXml}))
        return failed(configuration);
    // The series row is made on its first fruit with fruits 0, no deletion, an empty summary, and
    // the fruit's time as its end. When the row exists, the fields of later entries are ignored;
    // UpdateSeries sets count, end and summary.
    QSqlQuery& seriesRow = Prepared(QStringLiteral(
        "INSERT INTO series (id, kind, started_ms, ended_ms, configuration_name, resolution,"
        " comment, delivery_code, time_code, station, user_login, program_version, driver_version,"
        " instrument_model, instrument_firmware, source, fruits, deleted_ms, value_summary, configuration_id)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, NULL, ?, ?) ON CONFLICT (id) DO NOTHING"));
    if (!RunPrepared(seriesRow, {seriesId, int(series.Kind), StoredTime(series.Started), StoredTime(measurement.Time),
                                 series.ConfigurationName, int(series.Resolution), series.Comment, series.DeliveryCode,
                                 series.TimeCode, series.Station, series.UserLogin, series.ProgramVersion,
                                 series.DriverVersion, series.InstrumentModel, series.InstrumentFirmware,
                                 series.Source, EncodeSeriesValues({}), configurationId}))
        return failed(seriesRow);

    QSqlQuery& fruit = Prepared(QStringLiteral("INSERT INTO measurement (id, series_id, idx, taken_ms, points)"
                                               " VALUES (?, ?, ?, ?, ?) ON CONFLICT (id) DO NOTHING"));
    if (!RunPrepared(fruit, {measurementId, seriesId, measurement.Index, StoredTime(measurement.Time),
                             EncodeCurve(measurement.Points)}))
        return failed(fruit);
    // Zero rows means a fruit with this id already exists: it is left as it was, its results are
    // not written again, and AKept stays false.
    if (fruit.numRowsAffected() == 0)
        return std::nullopt; // kept before

    // All results in one statement: one round trip to a server.
    const std::size_t count = measurement.Results.size();
    if (count > 0) {
        QStringList rows;
        for (std::size_t i = 0; i < count; ++i)
            rows += QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?)");
        QSqlQuery& results = Prepared(QStringLiteral("INSERT INTO result (measurement_id, series_id, position,"
                                                     " value_name, internal_name, unit, decimals, value) VALUES ")
                                      + rows.join(QStringLiteral(", ")));
        int at = 0;
        for (std::size_t position = 0; position < count; ++position) {
            const THistoryResult& result = measurement.Results[position];
            // Position is the result's index in Results, which UpdateSeries uses to group the
            // values across fruits.
            for (const QVariant& value : {QVariant(measurementId), QVariant(seriesId), QVariant(int(position)),
                                          QVariant(result.ValueName), QVariant(result.InternalName),
                                          QVariant(result.Unit), QVariant(result.Decimals), Nullable(result.Value)})
                results.bindValue(at++, value.typeId() == QMetaType::QString && value.toString().isNull()
                                            ? QVariant(QStringLiteral(""))
                                            : value);
        }
        if (!results.exec())
            return failed(results);
    }
    AKept = true;
    return std::nullopt;
}

std::optional<QString> THistoryWriteStatements::UpdateSeries(const QString& ASeriesId, int ANewFruits, qint64 ALatestMs)
{
    std::vector<THistoryValueSummary> values;
    std::vector<std::vector<double>> numbers;
    // Reads the results of every fruit of the series, including those just written in this
    // transaction.
    QSqlQuery& read = Prepared(QStringLiteral(
        "SELECT position, value_name, unit, decimals, value FROM result WHERE series_id = ? ORDER BY position"));
    if (!RunPrepared(read, {ASeriesId}))
        return SqlErrorText(read.lastError());
    while (read.next()) {
        const auto position = std::size_t(read.value(0).toInt());
        // Positions that no row has stay as default summaries with Count 0.
        if (position >= values.size()) {
            values.resize(position + 1);
            numbers.resize(position + 1);
        }
        THistoryValueSummary& value = values[position];
        // Name and unit come from the first row read for the position that has a non-empty name.
        if (value.ValueName.isEmpty()) {
            value.ValueName = read.value(1).toString();
            value.Unit = read.value(2).toString();
        }
        // Decimals is the largest seen for the position.
        value.Decimals = std::max(value.Decimals, read.value(3).toInt());
        // NULL values do not enter the numbers, so they count toward neither Count nor the mean.
        if (!read.value(4).isNull())
            numbers[position].push_back(read.value(4).toDouble());
    }
    // A finished reading holds no snapshot of the file open.
    read.finish();
    // The count is added to, the end is only moved later, and the summary is replaced whole.
    // ALatestMs is bound twice because the parameters are positional.
    QSqlQuery& update = Prepared(QStringLiteral(
        "UPDATE series SET fruits = fruits + ?, ended_ms = CASE WHEN ended_ms < ? THEN ? ELSE ended_ms END,"
        " value_summary = ? WHERE id = ?"));
    if (!RunPrepared(update, {ANewFruits, ALatestMs, ALatestMs, EncodeSeriesValues(SummaryOf(values, numbers)),
                              ASeriesId}))
        return SqlErrorText(update.lastError());
    return std::nullopt;
}

std::optional<QString> ApplyHistoryMigrations(const QSqlDatabase& ADatabase, const THistoryMigrations& AMigrations,
                                              int AFrom, QString& AFailedStep)
{
    QSqlQuery query(ADatabase);
    // Steps run in list order, and those at or below AFrom are skipped. Example: AFrom 2 with
    // steps 1 to 4 runs 3, then 4, and leaves schema_info at 4. An empty list changes nothing.
    for (const THistoryMigration& migration : AMigrations) {
        if (migration.Version <= AFrom)
            continue;
        // Statements run directly, without parameters.
        for (const QString& statement : migration.Statements)
            if (!query.exec(statement)) {
                AFailedStep = QStringLiteral(" to %1").arg(migration.Version);
                return SqlErrorText(query.lastError());
            }
        // The version is set after each step, so a step that fails leaves the one before it
        // recorded until the caller rolls back. AFailedStep is set only when a statement of a step
        // fails.
        query.prepare(QStringLiteral("UPDATE schema_info SET version = ?"));
        if (!RunPrepared(query, {migration.Version}))
            return SqlErrorText(query.lastError());
    }
    return std::nullopt;
}

std::optional<QString> InSqlTransaction(const QSqlDatabase& ADatabase,
                                        const std::function<std::optional<QString>()>& AWork)
{
    // The copy is a handle to the same connection; it is needed because transaction() is not
    // const.
    QSqlDatabase db = ADatabase;
    if (!db.transaction())
        return SqlErrorText(db.lastError());
    if (std::optional<QString> reason = AWork()) {
        db.rollback();
        return reason;
    }
    if (!db.commit()) {
        const QString reason = SqlErrorText(db.lastError());
        // After a failed commit the rollback runs too, and the commit's error is the one returned.
        db.rollback();
        return reason;
    }
    return std::nullopt;
}

} // namespace qlx::studio
