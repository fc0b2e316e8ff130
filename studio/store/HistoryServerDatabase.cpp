/*
 * Wraps one named Qt QPSQL connection to the server's history. Open() drops any earlier
 * connection, builds the libpq options and logs in; on failure it maps libpq's first line to a
 * fault and message. After a login, PrepareTables() reads schema_info, migrates when allowed and
 * checks privileges, which decide FOpen and FWritable. Every failure goes through Fail(), which
 * stores FFault and FError for the caller. Write() and SetDeleted() then use that connection;
 * Write() uses statements prepared once, which are dropped on error or by Close().
 */
#include "studio/store/HistoryServerDatabase.h"

#include "studio/store/HistoryDatabase.h"
#include "studio/store/HistoryServerPasswords.h"
#include "studio/store/HistoryWrites.h"

#include <QAtomicInteger>
#include <QSqlError>
#include <QSqlQuery>

namespace qlx::studio {
namespace {

QString NewConnectionName()
{
    // Each instance needs its own name in Qt's global connection registry. The atomic counter
    // makes names unique across threads (qlx-history-server-0, -1, ...), and relaxed ordering is
    // enough because only distinctness matters.
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("qlx-history-server-%1").arg(counter.fetchAndAddRelaxed(1));
}

// A value of libpq's connection string: quoted, with ' and \ escaped.
QString ConnInfoValue(const QString& AValue)
{
    QString escaped = AValue;
    // Backslashes are doubled before quotes are escaped, so the backslash added for a quote is not
    // doubled again: the text a\b'c becomes 'a\\b\'c'.
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + escaped + u'\'';
}

// libpq's own words, without Qt's "Unable to connect" around them.
QString LibpqText(const QSqlError& AError)
{
    const QString text = AError.databaseText().trimmed();
    // Falls back to the full SqlErrorText when libpq's own text is blank.
    return text.isEmpty() ? SqlErrorText(AError) : text;
}

// The first line of libpq's text, which says what happened; the rest is advice.
QString FirstLine(const QString& AText)
{
    // A text of several lines keeps only its first line, trimmed; a text without a newline comes
    // back whole.
    return AText.section(u'\n', 0, 0).trimmed();
}

} // namespace

THistoryServerFault ClassifyConnectionFailure(const QString& ALibpqText)
{
    // Matching is on the lowercased text, and the order of the tests settles overlaps: a message
    // naming both pg_hba.conf and SSL counts as Authentication because that test comes first, and
    // a "connection to server ... failed" line that mentions SSL or a certificate becomes Tls
    // before the Unreachable test is reached.
    const QString text = ALibpqText.toLower();
    const auto has = [&](const char* APart) { return text.contains(QLatin1String(APart)); };
    if (has("no password supplied"))
        return THistoryServerFault::PasswordNeeded;
    if (has("password authentication failed") || has("authentication failed") || has("no pg_hba.conf entry")
        || (has("role \"") && has("does not exist")))
        return THistoryServerFault::Authentication;
    if (has("database \"") && has("does not exist"))
        return THistoryServerFault::MissingDatabase;
    if (has("ssl") || has("certificate"))
        return THistoryServerFault::Tls;
    if (has("could not connect") || has("connection refused") || has("could not translate host name")
        || has("timeout expired") || has("no route to host") || has("network is unreachable")
        || has("name or service not known") || has("temporary failure in name resolution")
        || (has("connection to server") && has("failed")) || has("server closed the connection")
        || has("the database system is starting up") || has("the database system is shutting down"))
        return THistoryServerFault::Unreachable;
    // Unrecognised text, including libpq messages in other languages, falls through to Failed.
    return THistoryServerFault::Failed;
}

QString HistoryServerConnectOptions(const THistoryServerSettings& AServer, int AConnectTimeoutS, QString& AProblem)
{
    // Qt hands the options to libpq with every ";" made a blank.
    QStringList options{QStringLiteral("sslmode=") + TlsModeName(AServer.TlsMode),
                        QStringLiteral("connect_timeout=%1").arg(AConnectTimeoutS),
                        QStringLiteral("application_name=QLXStudio"),
                        // A server that went away without a word is noticed within half a minute.
                        QStringLiteral("keepalives_idle=10"), QStringLiteral("keepalives_interval=5"),
                        QStringLiteral("keepalives_count=3")};
    // Only verify-full passes a CA file; in other modes CaFile is ignored even when it is set.
    if (AServer.TlsMode == THistoryTlsMode::VerifyFull) {
        if (AServer.CaFile.isEmpty()) {
            AProblem = QStringLiteral("TLS mode verify-full needs the CA file that signed the server's certificate.");
            return {};
        }
        // Qt's blanking of ";" would change the path itself, so such a path is refused rather than
        // passed on altered.
        if (AServer.CaFile.contains(u';')) {
            AProblem = QStringLiteral("The path of the CA file must not hold \";\": %1").arg(AServer.CaFile);
            return {};
        }
        options += QStringLiteral("sslrootcert=") + ConnInfoValue(AServer.CaFile);
    }
    // With a five-second timeout the result reads
    // sslmode=<mode>;connect_timeout=5;application_name=QLXStudio;keepalives_idle=10;keepalives_interval=5;keepalives_count=3,
    // plus ;sslrootcert='<path>' for verify-full.
    return options.join(u';');
}

// Only a reference to the migration list is kept, so the list passed in must outlive this object.
// The connection name is fixed for the object's life and reused by every reopen.
THistoryServerDatabase::THistoryServerDatabase(THistoryServerSettings AServer, int AConnectTimeoutS,
                                               const THistoryMigrations& AMigrations)
    : FServer(std::move(AServer))
    , FConnectTimeoutS(AConnectTimeoutS)
    , FMigrations(AMigrations)
    , FConnectionName(NewConnectionName())
{
}

THistoryServerDatabase::~THistoryServerDatabase()
{
    Close();
}

QSqlDatabase THistoryServerDatabase::Connection() const
{
    // Looks the connection up by name without opening it; after Close() this gives an invalid
    // handle.
    return QSqlDatabase::database(FConnectionName, false);
}

// Leaves FFault, FError and FSchemaVersion as they were, so a caller can still read why the last
// open failed.
void THistoryServerDatabase::Close()
{
    FOpen = false;
    FWritable = false;
    FMayDelete = false;
    // The prepared statements belong to the connection, so they go before it is removed.
    FStatements.reset();
    if (!QSqlDatabase::contains(FConnectionName))
        return;
    {
        QSqlDatabase db = Connection();
        db.close();
    }
    QSqlDatabase::removeDatabase(FConnectionName);
}

// Always returns false, so callers can write return Fail(...) or chain it after ||, as SetDeleted
// does.
bool THistoryServerDatabase::Fail(THistoryServerFault AFault, const QString& AText)
{
    FFault = AFault;
    FError = AText;
    return false;
}

std::optional<QString> THistoryServerDatabase::Connect(const QString& AOptions)
{
    // Registers the connection under this object's name; after a failed open it stays registered
    // until Open() calls Close().
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), FConnectionName);
    db.setHostName(FServer.Host);
    db.setPort(FServer.Port);
    db.setDatabaseName(FServer.Database);
    db.setUserName(FServer.User);
    db.setPassword(RememberedHistoryServerPassword(FServer));
    db.setConnectOptions(AOptions);
    if (db.open())
        return std::nullopt;
    return LibpqText(db.lastError());
}

bool THistoryServerDatabase::Query(const QString& ASql, QVariant& AValue)
{
    QSqlQuery query(Connection());
    // Only the first column of the first row is read; a query that returns no row fails just like
    // one that errors.
    if (!query.exec(ASql) || !query.next())
        return Fail(THistoryServerFault::Failed, QStringLiteral("The history server %1 did not answer: %2")
                                                     .arg(FServer.Address(), SqlErrorText(query.lastError())));
    AValue = query.value(0);
    return true;
}

bool THistoryServerDatabase::Open()
{
    // Reopening always starts from a fresh login and drops the previous connection and its
    // statements.
    Close();
    FFault = THistoryServerFault::None;
    FError.clear();
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        return Fail(THistoryServerFault::Failed,
                    QStringLiteral("Qt's PostgreSQL driver is not installed (Debian's package libqt6sql6-psql)."));
    QString problem;
    const QString options = HistoryServerConnectOptions(FServer, FConnectTimeoutS, problem);
    // A settings problem found before any login is reported as a TLS fault, since both checks
    // concern the CA file.
    if (!problem.isEmpty())
        return Fail(THistoryServerFault::Tls, problem);
    if (const std::optional<QString> text = Connect(options)) {
        const THistoryServerFault fault = ClassifyConnectionFailure(*text);
        const QString server = QStringLiteral("%1:%2").arg(FServer.Host).arg(FServer.Port);
        Close();
        switch (fault) {
        case THistoryServerFault::Unreachable:
            return Fail(fault, QStringLiteral("The history server %1 cannot be reached: %2").arg(server, FirstLine(*text)));
        case THistoryServerFault::PasswordNeeded:
            return Fail(fault, QStringLiteral("The history server %1 asks for the password of \"%2\", and the "
                                              "password file holds none.").arg(server, FServer.User));
        case THistoryServerFault::Authentication:
            return Fail(fault, QStringLiteral("The history server %1 refused the login of \"%2\" (wrong password, "
                                              "unknown user or a login it does not allow): %3")
                                   .arg(server, FServer.User, FirstLine(*text)));
        case THistoryServerFault::MissingDatabase:
            return Fail(fault, QStringLiteral("The history server %1 has no database \"%2\".").arg(server, FServer.Database));
        case THistoryServerFault::Tls:
            return Fail(fault, QStringLiteral("The encrypted connection to the history server %1 failed (TLS mode "
                                              "%2): %3").arg(server, TlsModeName(FServer.TlsMode), FirstLine(*text)));
        default:
            return Fail(fault, QStringLiteral("Cannot connect to the history server %1: %2").arg(server, FirstLine(*text)));
        }
    }
    if (!PrepareTables()) {
        // These three faults still leave a readable history, so the connection stays open with
        // FWritable false. Any other fault closes it and keeps the fault and text for Fault() and
        // Error().
        const bool readable = FFault == THistoryServerFault::NewerForm || FFault == THistoryServerFault::OlderForm
                              || FFault == THistoryServerFault::ReadOnly;
        if (!readable) {
            const THistoryServerFault fault = FFault;
            const QString error = FError;
            Close();
            FFault = fault;
            FError = error;
            return false;
        }
        FOpen = true;
        FWritable = false;
        return true;
    }
    FOpen = true;
    FWritable = true;
    return true;
}

// Reads the form of the tables, makes or updates them when the login may,
// and finds out what the login may do. False with the fault when the
// history cannot be written (it may still be readable).
bool THistoryServerDatabase::PrepareTables()
{
    // The newest form is the last step's Version, which relies on the steps being listed in
    // ascending order; an empty list means form 0.
    const int newest = FMigrations.empty() ? 0 : FMigrations.back().Version;
    QVariant value;
    // A missing schema_info table in the current schema means there is no history yet, which is
    // form 0.
    if (!Query(QStringLiteral("SELECT COUNT(*) FROM pg_tables WHERE schemaname = current_schema()"
                              " AND tablename = 'schema_info'"),
               value))
        return false;
    FSchemaVersion = 0;
    if (value.toInt() > 0) {
        if (!Query(QStringLiteral("SELECT version FROM schema_info"), value))
            return false;
        FSchemaVersion = value.toInt();
    }
    if (FSchemaVersion > newest)
        return Fail(THistoryServerFault::NewerForm,
                    QStringLiteral("The history on the server %1 was written by a newer version of QLXStudio (form "
                                   "%2; this version knows up to form %3). It can be read, but nothing new is sent "
                                   "to it.").arg(FServer.Address()).arg(FSchemaVersion).arg(newest));
    if (FSchemaVersion < newest) {
        // Making tables needs the right to create in the schema; changing
        // them, their owner's rights.
        const QString mayChange = FSchemaVersion == 0
                                      ? QStringLiteral("SELECT has_schema_privilege(current_schema(), 'CREATE')")
                                      : QStringLiteral("SELECT pg_has_role((SELECT tableowner FROM pg_tables WHERE "
                                                       "schemaname = current_schema() AND tablename = 'schema_info'),"
                                                       " 'MEMBER')");
        if (!Query(mayChange, value))
            return false;
        if (!value.toBool()) {
            if (FSchemaVersion == 0)
                return Fail(THistoryServerFault::MissingTables,
                            QStringLiteral("The database \"%1\" on the history server holds no history yet, and "
                                           "\"%2\" may not make its tables. The administrator makes them with "
                                           "form-1.sql (docs/history-server).").arg(FServer.Database, FServer.User));
            return Fail(THistoryServerFault::OlderForm,
                        QStringLiteral("The history on the server %1 is of an older form (form %2; this version "
                                       "writes form %3), and \"%4\" may not bring it up to date. It can be read, but "
                                       "nothing new is sent to it until the administrator applies the newer forms "
                                       "(docs/history-server).")
                            .arg(FServer.Address()).arg(FSchemaVersion).arg(newest).arg(FServer.User));
        }
        QString failedStep;
        // The steps after FSchemaVersion run inside InSqlTransaction. A returned reason means they
        // failed, and failedStep is placed in the message right after the address.
        const std::optional<QString> reason = InSqlTransaction(Connection(), [&] {
            return ApplyHistoryMigrations(Connection(), FMigrations, FSchemaVersion, failedStep);
        });
        if (reason)
            return Fail(THistoryServerFault::Failed,
                        QStringLiteral("Cannot update the form of the history on the server %1%2: %3")
                            .arg(FServer.Address(), failedStep, *reason));
        FSchemaVersion = newest;
    }
    // MayDelete is learned before the insert check, so a login found read-only still reports
    // whether it may mark series deleted.
    if (!Query(QStringLiteral("SELECT has_column_privilege('series', 'deleted_ms', 'UPDATE')"), value))
        return false;
    FMayDelete = value.toBool();
    // All five rights must hold; if any one is missing, the whole history is read-only for this
    // login.
    if (!Query(QStringLiteral(
                   "SELECT has_table_privilege('configuration', 'INSERT') AND has_table_privilege('series', 'INSERT')"
                   " AND has_table_privilege('measurement', 'INSERT') AND has_table_privilege('result', 'INSERT')"
                   " AND has_column_privilege('series', 'value_summary', 'UPDATE')"),
               value))
        return false;
    if (!value.toBool())
        return Fail(THistoryServerFault::ReadOnly,
                    QStringLiteral("\"%1\" may read the history on the server but not add to it (the administrator "
                                   "makes it a member of qlx_station).").arg(FServer.User));
    return true;
}

bool THistoryServerDatabase::Write(const std::vector<THistoryEntry>& AEntries)
{
    // An open read-only connection returns false with the fault PrepareTables left. A closed one
    // keeps any earlier fault and text, and otherwise reports Failed with a not-connected message.
    if (!IsWritable())
        return FOpen ? false : Fail(FFault == THistoryServerFault::None ? THistoryServerFault::Failed : FFault,
                                    FError.isEmpty() ? QStringLiteral("The history server is not connected.") : FError);
    if (!FStatements)
        FStatements = std::make_unique<THistoryWriteStatements>(Connection());
    const std::optional<QString> reason = InSqlTransaction(Connection(), [&] {
        std::vector<bool> kept;
        return FStatements->Write(AEntries, kept);
    });
    if (!reason)
        return true;
    FStatements.reset(); // prepared anew at the next try
    const QString text = QStringLiteral("The history server %1 did not take the fruits: %2").arg(FServer.Address(), *reason);
    // A right that is denied only at write time is reported as ReadOnly; every other error is
    // reported as Failed.
    return Fail(reason->contains(QLatin1String("permission denied")) ? THistoryServerFault::ReadOnly
                                                                     : THistoryServerFault::Failed,
                text);
}

bool THistoryServerDatabase::SetDeleted(const QUuid& ASeriesId, const std::optional<QDateTime>& ADeletedAt)
{
    // Needs only an open connection, not a writable one; whether the login may update the column
    // is left for the server to decide.
    if (!FOpen)
        return Fail(THistoryServerFault::Failed, QStringLiteral("The history server is not connected."));
    QSqlQuery query(Connection());
    query.prepare(QStringLiteral("UPDATE series SET deleted_ms = ? WHERE id = ?"));
    // Without ADeletedAt a typed null is bound, which clears deleted_ms.
    const QVariant deleted = ADeletedAt ? QVariant(StoredTime(*ADeletedAt)) : QVariant(QMetaType(QMetaType::LongLong));
    if (!RunPrepared(query, {deleted, StoredId(ASeriesId)}))
        return Fail(THistoryServerFault::Failed,
                    QStringLiteral("The history server %1 did not change the series: %2")
                        .arg(FServer.Address(), SqlErrorText(query.lastError())));
    // An update that matched no row means the id is not on the server, and it is reported as a
    // failure.
    return query.numRowsAffected() > 0
           || Fail(THistoryServerFault::Failed, QStringLiteral("The series is no longer on the history server."));
}

} // namespace qlx::studio
