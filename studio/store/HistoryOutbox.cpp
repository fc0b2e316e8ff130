/*
 * Reads and empties the outbox table through a connection the caller passes in. The count and head
 * queries throw EQLXError on failure, while removal returns the reason instead, from inside one
 * transaction.
 */
#include "studio/store/HistoryOutbox.h"

#include "studio/model/QLXError.h"
#include "studio/store/HistoryWrites.h"

#include <QSqlError>
#include <QSqlQuery>

namespace qlx::studio {
namespace {

[[noreturn]] void Refuse(const QSqlQuery& AQuery)
{
    throw EQLXError(
        QStringLiteral("Cannot read the fruits waiting for the server from the history: %1").arg(SqlErrorText(AQuery.lastError())));
}

} // namespace

int OutboxCount(const QSqlDatabase& ADatabase)
{
    QSqlQuery query(ADatabase);
    // COUNT(*) always yields one row, so a missing row also counts as a failure.
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM outbox")) || !query.next())
        Refuse(query);
    return query.value(0).toInt();
}

QStringList OutboxHead(const QSqlDatabase& ADatabase, int ALimit)
{
    QSqlQuery query(ADatabase);
    query.setForwardOnly(true);
    // seq gives the order of queuing, so the head is oldest first.
    query.prepare(QStringLiteral("SELECT measurement_id FROM outbox ORDER BY seq LIMIT ?"));
    if (!RunPrepared(query, {ALimit}))
        Refuse(query);
    QStringList ids;
    while (query.next())
        ids += query.value(0).toString();
    return ids;
}

std::optional<QString> RemoveFromOutbox(const QSqlDatabase& ADatabase, const QStringList& AMeasurementIds)
{
    return InSqlTransaction(ADatabase, [&]() -> std::optional<QString> {
        QSqlQuery query(ADatabase);
        query.prepare(QStringLiteral("DELETE FROM outbox WHERE measurement_id = ?"));
        // One prepared statement is rebound per id; an id not in the queue deletes nothing, and
        // the first failure rolls back all removals.
        for (const QString& id : AMeasurementIds)
            if (!RunPrepared(query, {id}))
                return SqlErrorText(query.lastError());
        return std::nullopt;
    });
}

} // namespace qlx::studio
