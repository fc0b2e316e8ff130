#pragma once
// One connection to the history file: opening it (a missing file is made),
// bringing its schema up to date, and keeping one fruit in one transaction.
// A connection belongs to the thread that opens it.

#include "studio/store/HistoryRecords.h"
#include "studio/store/HistorySchema.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>

namespace qlx::studio {

class THistoryWriteStatements;

class THistoryDatabase {
public:
    // ABusyTimeoutMs: how long a statement waits for another connection's lock.
    THistoryDatabase(QString AFileName, int ABusyTimeoutMs,
                     const THistoryMigrations& AMigrations = HistoryMigrations());
    ~THistoryDatabase();
    THistoryDatabase(const THistoryDatabase&) = delete;
    THistoryDatabase& operator=(const THistoryDatabase&) = delete;

    // Opens the file and applies the schema steps it lacks. False when it
    // cannot be used at all (Error() says why). A file of a newer schema
    // opens for reading only (IsWritable() false, Error() says why).
    bool Open();
    void Close();
    bool IsOpen() const { return FOpen; }
    bool IsWritable() const { return FOpen && FWritable; }
    const QString& Error() const { return FError; }
    const QString& FileName() const { return FFileName; }
    int SchemaVersion() const { return FSchemaVersion; }
    QSqlDatabase Connection() const;

    // Keeps the fruit and its series (made on its first fruit) in one
    // transaction, with the series' mean and SD of each value brought up to
    // date. A fruit already kept (same id) changes nothing. False with
    // Error() when it could not be written; the file is then as before.
    // AQueueForServer: a new fruit also joins the queue of fruits that wait
    // to be sent to the lab's server (HistoryOutbox.h), in the same transaction.
    bool Write(const THistoryEntry& AEntry, bool AQueueForServer = false);

    // Sets or clears the time a series was deleted; false when no such series
    // or when it could not be written.
    bool SetDeleted(const QUuid& ASeriesId, const std::optional<QDateTime>& ADeletedAt);
    // Removes for good the series deleted before the time, with their fruits.
    bool PurgeDeletedBefore(const QDateTime& ATime);

private:
    std::optional<QString> Connect(int& AVersion);
    bool Fail(const QString& AWhat, const QString& AReason);
    // Runs the work in one transaction: committed when it returns true,
    // rolled back otherwise (the work says why through Fail).
    bool InTransaction(const QString& AWhat, const std::function<bool()>& AWork);
    bool ApplyMigrations(int AFrom);

    QString FFileName;
    QString FConnectionName;
    std::unique_ptr<THistoryWriteStatements> FStatements; // made with the first write
    int FBusyTimeoutMs;
    const THistoryMigrations& FMigrations;
    bool FOpen = false;
    bool FWritable = false;
    int FSchemaVersion = 0;
    QString FError;
};

// Stored forms shared by the writer and the queries; times come back in UTC.
qint64 StoredTime(const QDateTime& ATime);
QDateTime TimeFromStored(qint64 AMilliseconds);
QString StoredId(const QUuid& AId);

} // namespace qlx::studio
