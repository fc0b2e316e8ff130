/*
 * Opens a second SQLite connection under the fixed name "lock" on the given file and starts an
 * exclusive transaction on it, so other connections cannot write the file until Release commits,
 * closes and removes that connection. Release also runs from the destructor and does nothing once
 * the connection is gone.
 */
#pragma once
// Another program holding the history's write lock until released.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace qlx::test {

class HistoryWriteLock {
public:
    explicit HistoryWriteLock(const QString& path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lock"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE"));
    }
    ~HistoryWriteLock() { Release(); }
    void Release()
    {
        if (!QSqlDatabase::contains(QStringLiteral("lock")))
            return;
        {
            QSqlDatabase db = QSqlDatabase::database(QStringLiteral("lock"));
            QSqlQuery(db).exec(QStringLiteral("COMMIT"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("lock"));
    }
};

} // namespace qlx::test
