#pragma once
// The PostgreSQL server of the history's tests, started by
// scripts/history-test-server.sh (a ctest fixture, or a test's own server
// that it stops and starts). Each test makes a database and logins of its
// own on it, so that tests can run side by side.

#include "studio/store/HistoryServerSettings.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace qlx::test {

struct THistoryTestServer {
    QString Host;   // 127.0.0.1
    int Port = 0;
    QString Socket; // the folder of its Unix socket
    QString Admin;  // a superuser, without password on the socket
    QString CaFile; // its self-signed certificate
    QString StateFile;
};

// The server the state file describes; none with the reason when there is
// none (the tests are then skipped with that reason).
std::optional<THistoryTestServer> ReadTestServer(const QString& AStateFile, QString& AReason);
// The ctest fixture's server.
std::optional<THistoryTestServer> SharedTestServer(QString& AReason);

// Runs the script with the command on the state file; false with its output.
bool RunServerScript(const QString& ACommand, const QString& AStateFile, QString& AOutput);

// A name no other test uses: "<prefix>_<random>".
QString UniqueName(const QString& APrefix);

// Statements as the administrator, on the socket, in the database.
class TServerAdmin {
public:
    TServerAdmin(const THistoryTestServer& AServer, const QString& ADatabase = QStringLiteral("postgres"));
    ~TServerAdmin();
    // Throws std::runtime_error with the server's words when it fails.
    void Exec(const QString& ASql);
    QVariant Value(const QString& ASql);
    QStringList Column(const QString& ASql);

private:
    QString FConnectionName;
};

// A database of its own, with a login that owns it (may make the tables),
// a station's login (qlx_station) and a reviewer's (qlx_reviewer), each
// with the password "pw-<name>". Dropped at the end.
struct TTestDatabase {
    explicit TTestDatabase(const THistoryTestServer& AServer);
    ~TTestDatabase();

    // Settings for a login over TCP with the TLS mode.
    studio::THistoryServerSettings SettingsFor(const QString& AUser,
                                               studio::THistoryTlsMode AMode = studio::THistoryTlsMode::Disable) const;
    // As the owner, every form of the tables made.
    void MakeTables();
    static QString PasswordOf(const QString& AUser) { return QStringLiteral("pw-") + AUser; }

    const THistoryTestServer& Server;
    QString Name;
    QString Owner;
    QString Station;
    QString Reviewer;
};

} // namespace qlx::test
