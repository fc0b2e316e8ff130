#pragma once
// The history's tables and how each earlier form of them becomes the next.
// A file records the number of the last step applied; opening applies the
// ones after it, in order, in one transaction. Steps are only ever added.
// The statements keep to SQL that SQLite and PostgreSQL both read (BLOB is
// BYTEA on a server); times are UTC milliseconds, ids are texts.

#include <QString>
#include <vector>

namespace qlx::studio {

struct THistoryMigration {
    int Version = 0; // the schema's number once the step is applied
    std::vector<QString> Statements;
};
using THistoryMigrations = std::vector<THistoryMigration>;

// Every step from an empty file to the schema this program writes.
const THistoryMigrations& HistoryMigrations();

} // namespace qlx::studio
