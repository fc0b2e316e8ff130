/*
 * Test support for a PostgreSQL server run by a script. The script's state file gives the host,
 * port, socket, administrator and CA file, RunServerScript drives the script, and TServerAdmin
 * opens an administrator connection for raw SQL. TTestDatabase uses that connection to make a
 * database with a random name and three login roles. It hands out settings for any of those roles,
 * makes the tables through the owner's login, and drops the database and roles again when
 * destroyed.
 */
#include "tests/studio/store/server/HistoryTestServer.h"

#include "studio/store/HistoryServerDatabase.h"
#include "studio/store/HistoryServerPasswords.h"

#include <QAtomicInteger>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <stdexcept>

namespace qlx::test {

// The state file holds NAME=value lines, and each line is split at its first '='. Lines with no
// name are skipped, and values are trimmed. A missing file, a QLX_PG_UNAVAILABLE line, a port that
// is not positive or an empty socket each give no server, along with a reason the test can skip
// with.
std::optional<THistoryTestServer> ReadTestServer(const QString& AStateFile, QString& AReason)
{
    QFile file(AStateFile);
    if (!file.open(QIODevice::ReadOnly)) {
        AReason = QStringLiteral("no history test server (%1 is missing: run the tests through ctest, or "
                                 "scripts/history-test-server.sh run <test program>)").arg(AStateFile);
        return std::nullopt;
    }
    QHash<QString, QString> values;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            values.insert(QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)).trimmed());
    }
    if (values.contains(QStringLiteral("QLX_PG_UNAVAILABLE"))) {
        AReason = QStringLiteral("no history test server: ") + values.value(QStringLiteral("QLX_PG_UNAVAILABLE"));
        return std::nullopt;
    }
    THistoryTestServer server;
    server.Host = values.value(QStringLiteral("QLX_PG_HOST"));
    server.Port = values.value(QStringLiteral("QLX_PG_PORT")).toInt();
    server.Socket = values.value(QStringLiteral("QLX_PG_SOCKET"));
    server.Admin = values.value(QStringLiteral("QLX_PG_ADMIN"));
    server.CaFile = values.value(QStringLiteral("QLX_PG_CA"));
    server.StateFile = AStateFile;
    if (server.Port <= 0 || server.Socket.isEmpty()) {
        AReason = QStringLiteral("the history test server's state file %1 is incomplete").arg(AStateFile);
        return std::nullopt;
    }
    return server;
}

std::optional<THistoryTestServer> SharedTestServer(QString& AReason)
{
    // The environment variable, when set, overrides the path built into the program.
    const QByteArray given = qgetenv("QLX_TEST_SERVER_STATE");
    return ReadTestServer(given.isEmpty() ? QStringLiteral(QLX_HISTORY_TEST_SERVER_STATE) : QString::fromLocal8Bit(given),
                          AReason);
}

bool RunServerScript(const QString& ACommand, const QString& AStateFile, QString& AOutput)
{
    QProcess script;
    // The channels are merged so that the output holds the script's errors as well, and it is
    // filled even when the script fails.
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(QStringLiteral(QLX_HISTORY_TEST_SERVER_SCRIPT), {ACommand, AStateFile});
    const bool finished = script.waitForFinished(120000);
    AOutput = QString::fromLocal8Bit(script.readAll());
    // Success needs the script to finish within two minutes, exit normally and exit with code 0.
    return finished && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
}

QString UniqueName(const QString& APrefix)
{
    // Keeps the low 24 random bits as six hex digits padded with zeros: 0x3f2 gives
    // "history_0003f2".
    return QStringLiteral("%1_%2").arg(APrefix).arg(QRandomGenerator::global()->generate() & 0xffffff, 6, 16,
                                                    QLatin1Char('0'));
}

TServerAdmin::TServerAdmin(const THistoryTestServer& AServer, const QString& ADatabase)
    : FConnectionName(UniqueName(QStringLiteral("admin")))
{
    // Each admin gets a connection under its own name, so several can be open at once. The
    // administrator logs in through Socket without a password.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), FConnectionName);
    db.setHostName(AServer.Socket);
    db.setPort(AServer.Port);
    db.setUserName(AServer.Admin);
    db.setDatabaseName(ADatabase);
    if (!db.open())
        throw std::runtime_error("the test server's administrator cannot log in: " + db.lastError().text().toStdString());
}

TServerAdmin::~TServerAdmin()
{
    {
        QSqlDatabase db = QSqlDatabase::database(FConnectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(FConnectionName);
}

void TServerAdmin::Exec(const QString& ASql)
{
    QSqlQuery query(QSqlDatabase::database(FConnectionName, false));
    if (!query.exec(ASql))
        throw std::runtime_error(ASql.toStdString() + ": " + query.lastError().text().toStdString());
}

QVariant TServerAdmin::Value(const QString& ASql)
{
    QSqlQuery query(QSqlDatabase::database(FConnectionName, false));
    // Throws when the query returns no row as well as when it fails.
    if (!query.exec(ASql) || !query.next())
        throw std::runtime_error(ASql.toStdString() + ": " + query.lastError().text().toStdString());
    return query.value(0);
}

QStringList TServerAdmin::Column(const QString& ASql)
{
    QSqlQuery query(QSqlDatabase::database(FConnectionName, false));
    if (!query.exec(ASql))
        throw std::runtime_error(ASql.toStdString() + ": " + query.lastError().text().toStdString());
    QStringList values;
    while (query.next())
        values += query.value(0).toString();
    return values;
}

TTestDatabase::TTestDatabase(const THistoryTestServer& AServer)
    : Server(AServer)
    , Name(UniqueName(QStringLiteral("history")))
    , Owner(Name + QStringLiteral("_owner"))
    , Station(Name + QStringLiteral("_station"))
    , Reviewer(Name + QStringLiteral("_reviewer"))
{
    TServerAdmin admin(Server);
    const auto login = [&](const QString& AName, const QString& AGroup) {
        // Each role logs in with the password PasswordOf gives it. The station and reviewer roles
        // join the group roles that carry their rights.
        admin.Exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'%3")
                       .arg(AName, PasswordOf(AName), AGroup.isEmpty() ? QString() : QStringLiteral(" IN ROLE ") + AGroup));
    };
    login(Owner, {});
    login(Station, QStringLiteral("qlx_station"));
    login(Reviewer, QStringLiteral("qlx_reviewer"));
    admin.Exec(QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(Name, Owner));
    // As PostgreSQL 15 makes it: only the owner creates in the schema public.
    TServerAdmin inDatabase(Server, Name);
    inDatabase.Exec(QStringLiteral("ALTER SCHEMA public OWNER TO %1").arg(Owner));
}

TTestDatabase::~TTestDatabase()
{
    try {
        TServerAdmin admin(Server);
        // FORCE ends any sessions still open. The database goes before its owner role, which could
        // not be dropped while it still owned the database.
        admin.Exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(Name));
        for (const QString& role : {Owner, Station, Reviewer})
            admin.Exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
    } catch (const std::exception&) {
        // A server that a test stopped takes its databases along.
    }
}

studio::THistoryServerSettings TTestDatabase::SettingsFor(const QString& AUser, studio::THistoryTlsMode AMode) const
{
    studio::THistoryServerSettings settings;
    // The settings use Host and not the administrator's Socket, so logins made from them go
    // through the network address.
    settings.Host = Server.Host;
    settings.Port = Server.Port;
    settings.Database = Name;
    settings.User = AUser;
    settings.TlsMode = AMode;
    settings.CaFile = Server.CaFile;
    return settings;
}

void TTestDatabase::MakeTables()
{
    const studio::THistoryServerSettings owner = SettingsFor(Owner);
    studio::RememberHistoryServerPassword(owner, PasswordOf(Owner));
    studio::THistoryServerDatabase db(owner, 5);
    // An owner login that opens but is not writable also counts as a failure to make the tables.
    if (!db.Open() || !db.IsWritable())
        throw std::runtime_error("the tables cannot be made: " + db.Error().toStdString());
}

} // namespace qlx::test
