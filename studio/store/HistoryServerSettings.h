#pragma once
// Where the history is kept: the local file only, or also the lab's
// PostgreSQL server, and how to reach that server. The password is never
// part of it: libpq's password file holds it, or the user gives it once per
// run (HistoryServerPasswords.h).

#include <QString>
#include <optional>

namespace qlx::studio {

enum class THistoryLocation { Local, Server };

// How the connection to the server is protected.
enum class THistoryTlsMode {
    Disable,    // plain connection
    Require,    // encrypted; the server's certificate is not checked
    VerifyFull, // encrypted; the certificate must be signed by the CA file and name the host
};

// "disable", "require", "verify-full": libpq's names, as the settings file keeps them.
QString TlsModeName(THistoryTlsMode AMode);
std::optional<THistoryTlsMode> TlsModeFromName(const QString& AName);

struct THistoryServerSettings {
    static constexpr int DefaultPort = 5432;

    QString Host;
    int Port = DefaultPort;
    QString Database = QStringLiteral("qlx_history");
    QString User;
    THistoryTlsMode TlsMode = THistoryTlsMode::Require;
    QString CaFile; // for VerifyFull

    bool operator==(const THistoryServerSettings&) const = default;
    // "<user>@<host>:<port>/<database>": names the server in messages.
    QString Address() const;
};

struct THistorySettings {
    THistoryLocation Location = THistoryLocation::Local;
    THistoryServerSettings Server;
    QString Station; // the name series are kept under; empty: the host name

    bool operator==(const THistorySettings&) const = default;
};

} // namespace qlx::studio
