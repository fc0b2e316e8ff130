#include "studio/store/HistoryDatabase.h"

#include "studio/store/CurveBlob.h"
#include "studio/store/SeriesValuesBlob.h"

#include <QAtomicInteger>
#include <QCryptographicHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <cmath>
#include <functional>

namespace qlx::studio {
namespace {

QString NewConnectionName()
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("qlx-history-%1").arg(counter.fetchAndAddRelaxed(1));
}

QString ErrorText(const QSqlError& AError)
{
    const QString text = AError.text().trimmed();
    return text.isEmpty() ? QStringLiteral("unknown error") : text;
}

// Binds the values in order to a prepared statement and runs it. A null
// text is bound as an empty one (Qt binds it as NULL).
bool Run(QSqlQuery& AQuery, std::initializer_list<QVariant> AValues)
{
    int position = 0;
    for (const QVariant& value : AValues) {
        const bool nullText = value.typeId() == QMetaType::QString && value.toString().isNull();
        AQuery.bindValue(position++, nullText ? QVariant(QStringLiteral("")) : value);
    }
    return AQuery.exec();
}

QVariant Nullable(const std::optional<double>& AValue)
{
    return AValue ? QVariant(*AValue) : QVariant(QMetaType(QMetaType::Double));
}

} // namespace

qint64 StoredTime(const QDateTime& ATime)
{
    return ATime.isValid() ? ATime.toMSecsSinceEpoch() : 0;
}

QDateTime TimeFromStored(qint64 AMilliseconds)
{
    // UTC: cheap to compare and sort; the local time is made for display only.
    return QDateTime::fromMSecsSinceEpoch(AMilliseconds, Qt::UTC);
}

QString StoredId(const QUuid& AId)
{
    return AId.toString(QUuid::WithoutBraces);
}

THistoryDatabase::THistoryDatabase(QString AFileName, int ABusyTimeoutMs, const THistoryMigrations& AMigrations)
    : FFileName(std::move(AFileName))
    , FConnectionName(NewConnectionName())
    , FBusyTimeoutMs(ABusyTimeoutMs)
    , FMigrations(AMigrations)
{
}

THistoryDatabase::~THistoryDatabase()
{
    Close();
}

QSqlDatabase THistoryDatabase::Connection() const
{
    return QSqlDatabase::database(FConnectionName, false);
}

void THistoryDatabase::Close()
{
    if (!QSqlDatabase::contains(FConnectionName))
        return;
    {
        QSqlDatabase db = Connection();
        db.close();
    }
    QSqlDatabase::removeDatabase(FConnectionName);
    FOpen = false;
    FWritable = false;
}

bool THistoryDatabase::Fail(const QString& AWhat, const QString& AReason)
{
    FError = AWhat + QStringLiteral(": ") + AReason;
    return false;
}

// Opens the connection and reads the schema's version (0 for an empty
// file); the reason when the file cannot be used.
std::optional<QString> THistoryDatabase::Connect(int& AVersion)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FConnectionName);
    db.setDatabaseName(FFileName);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(FBusyTimeoutMs));
    if (!db.open())
        return ErrorText(db.lastError());
    QSqlQuery query(db);
    // Read before anything is changed: a file of another program stays as it is.
    if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
        return ErrorText(query.lastError());
    QStringList tables;
    while (query.next())
        tables += query.value(0).toString();
    AVersion = 0;
    if (tables.contains(QStringLiteral("schema_info"))) {
        if (!query.exec(QStringLiteral("SELECT version FROM schema_info")) || !query.next())
            return ErrorText(query.lastError());
        AVersion = query.value(0).toInt();
    } else if (!tables.isEmpty()) {
        return QStringLiteral("the file holds other tables");
    }
    // WAL: the window reads while a fruit is written; FULL: a committed
    // fruit survives a power cut, not only a kill.
    if (!query.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !query.next())
        return ErrorText(query.lastError());
    if (query.value(0).toString().compare(QStringLiteral("wal"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("its journal cannot be a write-ahead log");
    if (!query.exec(QStringLiteral("PRAGMA synchronous=FULL")))
        return ErrorText(query.lastError());
    // 32 MiB of pages in memory: the table of 10,000 series and its values
    // come from here when the window is opened again, not from the disk.
    if (!query.exec(QStringLiteral("PRAGMA cache_size=-32768")))
        return ErrorText(query.lastError());
    return std::nullopt;
}

bool THistoryDatabase::Open()
{
    Close();
    FError.clear();
    int version = 0;
    if (const std::optional<QString> reason = Connect(version)) {
        Close();
        return Fail(QStringLiteral("Cannot open the history \"%1\"").arg(FFileName), *reason);
    }
    FOpen = true;
    FSchemaVersion = version;
    const int newest = FMigrations.empty() ? 0 : FMigrations.back().Version;
    if (FSchemaVersion > newest) {
        FWritable = false;
        FError = QStringLiteral("The history \"%1\" was written by a newer version of QLXStudio (form %2; this "
                                "version knows up to form %3). It can be read, but nothing new is kept in it.")
                     .arg(FFileName)
                     .arg(FSchemaVersion)
                     .arg(newest);
        return true;
    }
    FWritable = true;
    if (FSchemaVersion < newest && !ApplyMigrations(FSchemaVersion)) {
        const QString error = FError;
        Close();
        FError = error;
        return false;
    }
    return true;
}

bool THistoryDatabase::InTransaction(const QString& AWhat, const std::function<bool()>& AWork)
{
    QSqlDatabase db = Connection();
    if (!db.transaction())
        return Fail(AWhat, ErrorText(db.lastError()));
    if (!AWork()) {
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        const QString reason = ErrorText(db.lastError());
        db.rollback();
        return Fail(AWhat, reason);
    }
    return true;
}

bool THistoryDatabase::ApplyMigrations(int AFrom)
{
    const QString what = QStringLiteral("Cannot update the history's form");
    const bool applied = InTransaction(what, [&] {
        QSqlQuery query(Connection());
        for (const THistoryMigration& migration : FMigrations) {
            if (migration.Version <= AFrom)
                continue;
            for (const QString& statement : migration.Statements)
                if (!query.exec(statement))
                    return Fail(what + QStringLiteral(" to %1").arg(migration.Version), ErrorText(query.lastError()));
            query.prepare(QStringLiteral("UPDATE schema_info SET version = ?"));
            if (!Run(query, {migration.Version}))
                return Fail(what, ErrorText(query.lastError()));
        }
        return true;
    });
    if (applied)
        FSchemaVersion = FMigrations.back().Version;
    return applied;
}

bool THistoryDatabase::Write(const THistoryEntry& AEntry)
{
    if (!IsWritable())
        return FOpen ? false : Fail(QStringLiteral("Cannot write to the history"), QStringLiteral("it is not open"));
    return InTransaction(QStringLiteral("Cannot write to the history"), [&] { return WriteInTransaction(AEntry); });
}

bool THistoryDatabase::WriteInTransaction(const THistoryEntry& AEntry)
{
    const THistorySeries& series = AEntry.Series;
    const THistoryMeasurement& measurement = AEntry.Measurement;
    const QString seriesId = StoredId(series.Id);
    const QString measurementId = StoredId(measurement.Id);
    QSqlQuery query(Connection());
    const auto failed = [&] { return Fail(QStringLiteral("Cannot write to the history"), ErrorText(query.lastError())); };

    const QString configurationId = QString::fromLatin1(
        QCryptographicHash::hash(series.ConfigurationXml.toUtf8(), QCryptographicHash::Sha1).toHex());
    query.prepare(QStringLiteral("INSERT INTO configuration (id, xml) VALUES (?, ?) ON CONFLICT (id) DO NOTHING"));
    if (!Run(query, {configurationId, series.ConfigurationXml}))
        return failed();
    query.prepare(QStringLiteral(
        "INSERT INTO series (id, kind, started_ms, ended_ms, configuration_name, resolution,"
        " comment, delivery_code, time_code, station, user_login, program_version, driver_version,"
        " instrument_model, instrument_firmware, source, fruits, deleted_ms, value_summary, configuration_id)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, NULL, ?, ?) ON CONFLICT (id) DO NOTHING"));
    if (!Run(query, {seriesId, int(series.Kind), StoredTime(series.Started), StoredTime(measurement.Time),
                     series.ConfigurationName, int(series.Resolution), series.Comment, series.DeliveryCode,
                     series.TimeCode, series.Station, series.UserLogin, series.ProgramVersion, series.DriverVersion,
                     series.InstrumentModel, series.InstrumentFirmware, series.Source, EncodeSeriesValues({}),
                     configurationId}))
        return failed();

    query.prepare(QStringLiteral("INSERT INTO measurement (id, series_id, idx, taken_ms, points) VALUES (?, ?, ?, ?, ?)"
                                 " ON CONFLICT (id) DO NOTHING"));
    if (!Run(query, {measurementId, seriesId, measurement.Index, StoredTime(measurement.Time),
                     EncodeCurve(measurement.Points)}))
        return failed();
    if (query.numRowsAffected() == 0)
        return true; // kept before

    query.prepare(QStringLiteral("INSERT INTO result (measurement_id, series_id, position, value_name, internal_name,"
                                 " unit, decimals, value) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    for (std::size_t position = 0; position < measurement.Results.size(); ++position) {
        const THistoryResult& result = measurement.Results[position];
        if (!Run(query, {measurementId, seriesId, int(position), result.ValueName, result.InternalName, result.Unit,
                         result.Decimals, Nullable(result.Value)}))
            return failed();
    }
    const qint64 taken = StoredTime(measurement.Time);
    query.prepare(QStringLiteral("UPDATE series SET fruits = fruits + 1,"
                                 " ended_ms = CASE WHEN ended_ms < ? THEN ? ELSE ended_ms END WHERE id = ?"));
    if (!Run(query, {taken, taken, seriesId}))
        return failed();
    return UpdateSeriesValues(seriesId);
}

bool THistoryDatabase::UpdateSeriesValues(const QString& ASeriesId)
{
    std::vector<THistoryValueSummary> values;
    std::vector<std::vector<double>> numbers;
    QSqlQuery query(Connection());
    const auto failed = [&] { return Fail(QStringLiteral("Cannot write to the history"), ErrorText(query.lastError())); };
    query.setForwardOnly(true);
    query.prepare(QStringLiteral(
        "SELECT position, value_name, unit, decimals, value FROM result WHERE series_id = ? ORDER BY position"));
    if (!Run(query, {ASeriesId}))
        return failed();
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
    if (!Run(query, {EncodeSeriesValues(values), ASeriesId}))
        return failed();
    return true;
}

bool THistoryDatabase::SetDeleted(const QUuid& ASeriesId, const std::optional<QDateTime>& ADeletedAt)
{
    if (!IsWritable())
        return false;
    QSqlQuery query(Connection());
    query.prepare(QStringLiteral("UPDATE series SET deleted_ms = ? WHERE id = ?"));
    const QVariant deleted = ADeletedAt ? QVariant(StoredTime(*ADeletedAt)) : QVariant(QMetaType(QMetaType::LongLong));
    if (!Run(query, {deleted, StoredId(ASeriesId)}))
        return Fail(QStringLiteral("Cannot change the history"), ErrorText(query.lastError()));
    return query.numRowsAffected() > 0;
}

bool THistoryDatabase::PurgeDeletedBefore(const QDateTime& ATime)
{
    if (!IsWritable())
        return false;
    const QString what = QStringLiteral("Cannot change the history");
    return InTransaction(what, [&] {
        QSqlQuery query(Connection());
        const QString doomed = QStringLiteral("(SELECT id FROM series WHERE deleted_ms IS NOT NULL AND deleted_ms < ?)");
        for (const QString& statement :
             {QStringLiteral("DELETE FROM result WHERE series_id IN ") + doomed,
              QStringLiteral("DELETE FROM measurement WHERE series_id IN ") + doomed,
              QStringLiteral("DELETE FROM series WHERE id IN ") + doomed}) {
            query.prepare(statement);
            if (!Run(query, {StoredTime(ATime)}))
                return Fail(what, ErrorText(query.lastError()));
        }
        if (!query.exec(QStringLiteral(
                "DELETE FROM configuration WHERE id NOT IN (SELECT configuration_id FROM series)")))
            return Fail(what, ErrorText(query.lastError()));
        return true;
    });
}

} // namespace qlx::studio
