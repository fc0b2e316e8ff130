#pragma once
// The history's tables on the lab's server: the forms that the
// administrator's SQL files under docs/history-server hold (form-N.sql),
// built into the program, so that what a workbench applies is what the
// administrator reads. Each file sets the version it makes.

#include "studio/store/HistorySchema.h"

namespace qlx::studio {

// Every form from an empty database to the one this program writes.
const THistoryMigrations& HistoryServerMigrations();

// The statements of an SQL script in order: "--" comments dropped, split at
// each ";" that ends a line.
std::vector<QString> SqlStatements(const QString& AScript);

} // namespace qlx::studio
