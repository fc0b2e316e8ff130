#include "studio/store/HistoryDatabase.h"

#include "studio/store/HistoryWrites.h"

#include <QAtomicInteger>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <functional>

namespace qlx::studio {
namespace {

// Qt keeps connections in a process-wide registry by name, and adding a name again replaces the
// old connection, so each instance takes its own name. The atomic counter lets instances be built
// on several threads at once.
QString NewConnectionName()
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("qlx-history-%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

qint64 StoredTime(const QDateTime& ATime)
{
    // An invalid time is stored as 0 rather than failing, so it reads back as the epoch.
    return ATime.isValid() ? ATime.toMSecsSinceEpoch() : 0;
}

QDateTime TimeFromStored(qint64 AMilliseconds)
{
    // UTC: cheap to compare and sort; the local time is made for display only.
    return QDateTime::fromMSecsSinceEpoch(AMilliseconds, Qt::UTC);
}

QString StoredId(const QUuid& AId)
{
    // Braces are left out, so an id reads the same wherever it is compared as text in SQL, for
    // example across tables.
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
    // The prepared statements use the connection, so they go first.
    FStatements.reset();
    if (!QSqlDatabase::contains(FConnectionName))
        return;
    {
        // The handle lives in its own scope so that no copy is alive when removeDatabase runs; Qt
        // warns about a connection still in use otherwise.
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
        return SqlErrorText(db.lastError());
    QSqlQuery query(db);
    // Read before anything is changed: a file of another program stays as it is.
    if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
        return SqlErrorText(query.lastError());
    QStringList tables;
    while (query.next())
        tables += query.value(0).toString();
    AVersion = 0;
    if (tables.contains(QStringLiteral("schema_info"))) {
        if (!query.exec(QStringLiteral("SELECT version FROM schema_info")) || !query.next())
            return SqlErrorText(query.lastError());
        AVersion = query.value(0).toInt();
    } else if (!tables.isEmpty()) {
        return QStringLiteral("the file holds other tables");
    }
    // WAL: the window reads while a fruit is written; FULL: a committed
    // fruit survives a power cut, not only a kill.
    if (!query.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !query.next())
        return SqlErrorText(query.lastError());
    if (query.value(0).toString().compare(QStringLiteral("wal"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("its journal cannot be a write-ahead log");
    if (!query.exec(QStringLiteral("PRAGMA synchronous=FULL")))
        return SqlErrorText(query.lastError());
    // 32 MiB of pages in memory: the table of 10,000 series and its values
    // come from here when the window is opened again, not from the disk.
    if (!query.exec(QStringLiteral("PRAGMA cache_size=-32768")))
        return SqlErrorText(query.lastError());
    return std::nullopt;
}

bool THistoryDatabase::Open()
{
    // Open can be called again on the same object: the old connection and statements are dropped
    // first.
    Close();
    FError.clear();
    int version = 0;
    if (const std::optional<QString> reason = Connect(version)) {
        // Connect may have registered the connection before failing; Close removes it so the next
        // Open starts clean.
        Close();
        return Fail(QStringLiteral("Cannot open the history \"%1\"").arg(FFileName), *reason);
    }
    FOpen = true;
    FSchemaVersion = version;
    // With no migrations, newest is 0, so any file carrying a version counts as newer.
    const int newest = FMigrations.empty() ? 0 : FMigrations.back().Version;
    if (FSchemaVersion > newest) {
        FWritable = false;
        FError = QStringLiteral("The history \"%1\" was written by a newer version of QLXStudio (form %2; this "
                                "version knows up to form %3). It can be read, but nothing new is kept in it.")
                     .arg(FFileName)
                     .arg(FSchemaVersion)
                     .arg(newest);
        // Returns true because the file can still be read; callers must check IsWritable() before
        // writing.
        return true;
    }
    FWritable = true;
    if (FSchemaVersion < newest && !ApplyMigrations(FSchemaVersion)) {
        // The reason set by ApplyMigrations is kept across Close so that Error() still names the
        // failed step.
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
        return Fail(AWhat, SqlErrorText(db.lastError()));
    if (!AWork()) {
        // The work has already set FError through Fail; rolling back here undoes any half of it
        // that ran.
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        const QString reason = SqlErrorText(db.lastError());
        // Rolled back so the connection is not left inside an open transaction for the next call.
        db.rollback();
        return Fail(AWhat, reason);
    }
    return true;
}

bool THistoryDatabase::ApplyMigrations(int AFrom)
{
    QString failedStep;
    const bool applied = InTransaction(QStringLiteral("Cannot update the history's form"), [&] {
        // ApplyHistoryMigrations fills failedStep, and it is appended to the message so the error
        // names the step that stopped.
        if (const std::optional<QString> reason = ApplyHistoryMigrations(Connection(), FMigrations, AFrom, failedStep))
            return Fail(QStringLiteral("Cannot update the history's form") + failedStep, *reason);
        return true;
    });
    if (applied)
        FSchemaVersion = FMigrations.back().Version;
    return applied;
}

bool THistoryDatabase::Write(const THistoryEntry& AEntry, bool AQueueForServer)
{
    const QString what = QStringLiteral("Cannot write to the history");
    if (!IsWritable())
        return FOpen ? false : Fail(what, QStringLiteral("it is not open"));
    const bool written = InTransaction(what, [&] {
        if (!FStatements)
            FStatements = std::make_unique<THistoryWriteStatements>(Connection());
        std::vector<bool> kept;
        if (const std::optional<QString> reason = FStatements->Write({AEntry}, kept))
            return Fail(what, *reason);
        // kept.front() is false for a fruit whose id is already stored, so a repeated write queues
        // nothing twice.
        if (!kept.front() || !AQueueForServer)
            return true;
        // In the fruit's own transaction: a fruit kept is a fruit queued.
        QSqlQuery query(Connection());
        query.prepare(QStringLiteral("INSERT INTO outbox (measurement_id) VALUES (?)"));
        if (!RunPrepared(query, {StoredId(AEntry.Measurement.Id)}))
            return Fail(what, SqlErrorText(query.lastError()));
        return true;
    });
    if (!written)
        FStatements.reset(); // prepared anew at the next try
    return written;
}

bool THistoryDatabase::SetDeleted(const QUuid& ASeriesId, const std::optional<QDateTime>& ADeletedAt)
{
    if (!IsWritable())
        return false;
    QSqlQuery query(Connection());
    query.prepare(QStringLiteral("UPDATE series SET deleted_ms = ? WHERE id = ?"));
    // A null value of integer type binds SQL NULL, which clears the deletion and restores the
    // series.
    const QVariant deleted = ADeletedAt ? QVariant(StoredTime(*ADeletedAt)) : QVariant(QMetaType(QMetaType::LongLong));
    if (!RunPrepared(query, {deleted, StoredId(ASeriesId)}))
        return Fail(QStringLiteral("Cannot change the history"), SqlErrorText(query.lastError()));
    // No error text here: zero rows means no series has that id.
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
        // Results and measurements go before series because each statement finds its rows through
        // the subquery on series; deleting series first would leave that subquery empty and the
        // fruits behind.
        for (const QString& statement :
             {QStringLiteral("DELETE FROM result WHERE series_id IN ") + doomed,
              QStringLiteral("DELETE FROM measurement WHERE series_id IN ") + doomed,
              QStringLiteral("DELETE FROM series WHERE id IN ") + doomed}) {
            query.prepare(statement);
            if (!RunPrepared(query, {StoredTime(ATime)}))
                return Fail(what, SqlErrorText(query.lastError()));
        }
        // Configurations no longer used by any series are dropped afterwards, in the same
        // transaction as the purge.
        if (!query.exec(QStringLiteral(
                "DELETE FROM configuration WHERE id NOT IN (SELECT configuration_id FROM series)")))
            return Fail(what, SqlErrorText(query.lastError()));
        return true;
    });
}

} // namespace qlx::studio
