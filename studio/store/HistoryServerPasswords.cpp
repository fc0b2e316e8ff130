/*
 * Keeps the passwords in one hash for the whole process, created on first use as a function-local
 * static and guarded by its mutex. Remember, look-up and forget all build the same key from the
 * server settings and take the lock around the hash.
 */
#include "studio/store/HistoryServerPasswords.h"

#include <QHash>
#include <QMutex>

namespace qlx::studio {
namespace {

struct TPasswords {
    QMutex Lock;
    QHash<QString, QString> ByLogin;
};

TPasswords& Passwords()
{
    static TPasswords passwords;
    return passwords;
}

// A password belongs to a user on a server, whatever the database.
QString LoginOf(const THistoryServerSettings& AServer)
{
    // Example: user "ana" on host "db" at port 5432 gives "ana@db:5432". The database is not part
    // of the key, so two databases on that server share one entry.
    return QStringLiteral("%1@%2:%3").arg(AServer.User, AServer.Host).arg(AServer.Port);
}

} // namespace

void RememberHistoryServerPassword(const THistoryServerSettings& AServer, const QString& APassword)
{
    TPasswords& passwords = Passwords();
    const QMutexLocker locker(&passwords.Lock);
    passwords.ByLogin.insert(LoginOf(AServer), APassword);
}

QString RememberedHistoryServerPassword(const THistoryServerSettings& AServer)
{
    TPasswords& passwords = Passwords();
    const QMutexLocker locker(&passwords.Lock);
    // A login never remembered gives a null QString.
    return passwords.ByLogin.value(LoginOf(AServer));
}

void ForgetHistoryServerPassword(const THistoryServerSettings& AServer)
{
    TPasswords& passwords = Passwords();
    const QMutexLocker locker(&passwords.Lock);
    passwords.ByLogin.remove(LoginOf(AServer));
}

} // namespace qlx::studio
