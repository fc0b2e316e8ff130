#pragma once
// The queue of fruits kept in the local history that wait to be sent to the
// lab's server: a table of the local file, filled in each fruit's own
// transaction (THistoryDatabase::Write), emptied by the sender once the
// server holds them. It survives a kill or a power cut as the fruits do.

#include "studio/store/HistoryRecords.h"

#include <QSqlDatabase>
#include <QStringList>

namespace qlx::studio {

// How many fruits wait; fails with EQLXError.
int OutboxCount(const QSqlDatabase& ADatabase);
// The ids of the oldest fruits that wait, at most ALimit, oldest first.
QStringList OutboxHead(const QSqlDatabase& ADatabase, int ALimit);
// Takes the fruits off the queue in one transaction; the reason when it
// could not.
std::optional<QString> RemoveFromOutbox(const QSqlDatabase& ADatabase, const QStringList& AMeasurementIds);

} // namespace qlx::studio
