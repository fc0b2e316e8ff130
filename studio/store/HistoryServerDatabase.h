#pragma once
// One connection to the history on the lab's PostgreSQL server (Qt's QPSQL
// driver): logging in, reading the form of its tables and bringing them up
// to date when the login may, and keeping fruits in one transaction. A
// connection belongs to the thread that opens it.

#include "studio/store/HistoryRecords.h"
#include "studio/store/HistoryServerSchema.h"
#include "studio/store/HistoryServerSettings.h"

#include <QSqlDatabase>
#include <memory>
#include <vector>

namespace qlx::studio {

// Why the server's history cannot be used, or used only for reading.
enum class THistoryServerFault {
    None,
    Unreachable,     // no server answers at that address
    PasswordNeeded,  // the server asks for a password that neither the user nor libpq's file gave
    Authentication,  // wrong password, unknown user, or a login the server does not allow
    MissingDatabase, // no database of that name
    Tls,             // the encrypted connection failed (no TLS on the server, certificate refused)
    MissingTables,   // no history tables, and the login may not make them
    OlderForm,       // tables of an older form that the login may not bring up to date: read only
    NewerForm,       // tables of a newer version of the program: read only
    ReadOnly,        // the login may read but not add fruits
    Failed,          // anything else; the text says what
};

// What libpq's words for a failed login mean (its messages are English in
// the tests and on most servers; others count as Failed with the text).
THistoryServerFault ClassifyConnectionFailure(const QString& ALibpqText);

// The options libpq gets beside host, port, database, user and password:
// TLS mode, CA file, time-outs. Empty with AProblem set when the settings
// cannot be given to libpq.
QString HistoryServerConnectOptions(const THistoryServerSettings& AServer, int AConnectTimeoutS, QString& AProblem);

class THistoryWriteStatements;

class THistoryServerDatabase {
public:
    THistoryServerDatabase(THistoryServerSettings AServer, int AConnectTimeoutS,
                           const THistoryMigrations& AMigrations = HistoryServerMigrations());
    ~THistoryServerDatabase();
    THistoryServerDatabase(const THistoryServerDatabase&) = delete;
    THistoryServerDatabase& operator=(const THistoryServerDatabase&) = delete;

    // Logs in (with the password the user gave in this run, else libpq's
    // password file), reads the form of the tables and makes or updates them
    // when the login may. True when the history can at least be read;
    // IsWritable() tells whether fruits can be added, Fault() and Error()
    // why not.
    bool Open();
    void Close();
    bool IsOpen() const { return FOpen; }
    bool IsWritable() const { return FOpen && FWritable; }
    bool MayDelete() const { return FOpen && FMayDelete; }
    THistoryServerFault Fault() const { return FFault; }
    const QString& Error() const { return FError; }
    int SchemaVersion() const { return FSchemaVersion; }
    const THistoryServerSettings& Server() const { return FServer; }
    QSqlDatabase Connection() const;

    // Keeps the fruits in one transaction, in order; fruits kept before
    // change nothing. False with Error() when the server did not take them
    // (nothing of them is kept then).
    bool Write(const std::vector<THistoryEntry>& AEntries);
    // Sets or clears the time a series was deleted; false with Error().
    bool SetDeleted(const QUuid& ASeriesId, const std::optional<QDateTime>& ADeletedAt);

private:
    bool Fail(THistoryServerFault AFault, const QString& AText);
    // Logs in; libpq's words when it could not.
    std::optional<QString> Connect(const QString& AOptions);
    bool Query(const QString& ASql, QVariant& AValue);
    bool PrepareTables();

    THistoryServerSettings FServer;
    int FConnectTimeoutS;
    const THistoryMigrations& FMigrations;
    QString FConnectionName;
    std::unique_ptr<THistoryWriteStatements> FStatements; // made with the first write
    bool FOpen = false;
    bool FWritable = false;
    bool FMayDelete = false;
    int FSchemaVersion = 0;
    THistoryServerFault FFault = THistoryServerFault::None;
    QString FError;
};

} // namespace qlx::studio
