#pragma once
// Keeping a fruit, in SQL that the local file and the lab's server both
// run: the configuration, the series (made on its first fruit), the fruit
// and its results, and the series' running count, end and summary. Every
// value goes through a prepared statement's parameters.

#include "studio/store/HistoryRecords.h"
#include "studio/store/HistorySchema.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <optional>

namespace qlx::studio {

// Binds the values in order to a prepared statement and runs it. A null
// text is bound as an empty one (Qt binds it as NULL).
bool RunPrepared(QSqlQuery& AQuery, std::initializer_list<QVariant> AValues);

// The database's own words for an error, "unknown error" when it gives none.
QString SqlErrorText(const QSqlError& AError);

// Keeps the fruit inside the caller's transaction. True in AKept when it is
// new, false when a fruit of its id was kept before (then nothing changes).
// The reason when a statement failed.
std::optional<QString> WriteHistoryEntry(const QSqlDatabase& ADatabase, const THistoryEntry& AEntry, bool& AKept);

// Applies the steps after AFrom in order, each followed by the new version in
// schema_info, inside the caller's transaction. The reason when a step
// failed, with " to <version>" in AFailedStep.
std::optional<QString> ApplyHistoryMigrations(const QSqlDatabase& ADatabase, const THistoryMigrations& AMigrations,
                                              int AFrom, QString& AFailedStep);

// Runs the work in one transaction: committed when it gives no reason,
// rolled back otherwise. The reason of the work or of the commit.
std::optional<QString> InSqlTransaction(const QSqlDatabase& ADatabase,
                                        const std::function<std::optional<QString>()>& AWork);

} // namespace qlx::studio
