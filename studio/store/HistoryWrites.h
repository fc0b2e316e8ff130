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
#include <memory>
#include <optional>
#include <vector>

namespace qlx::studio {

// Binds the values in order to a prepared statement and runs it. A null
// text is bound as an empty one (Qt binds it as NULL).
bool RunPrepared(QSqlQuery& AQuery, std::initializer_list<QVariant> AValues);

// The database's own words for an error, "unknown error" when it gives none.
QString SqlErrorText(const QSqlError& AError);

// The statements that keep fruits, prepared once per connection and run
// again for every fruit: a server answers each preparation with a round
// trip of its own. Destroy it before its connection is removed.
class THistoryWriteStatements {
public:
    explicit THistoryWriteStatements(const QSqlDatabase& ADatabase);
    ~THistoryWriteStatements();
    THistoryWriteStatements(const THistoryWriteStatements&) = delete;
    THistoryWriteStatements& operator=(const THistoryWriteStatements&) = delete;

    // Keeps the fruits in order inside the caller's transaction, each
    // series' count, end and summary brought up to date once at the end.
    // AKept tells for each fruit whether it is new (false: a fruit of its id
    // was kept before, and nothing of it changes). The reason when a
    // statement failed.
    std::optional<QString> Write(const std::vector<THistoryEntry>& AEntries, std::vector<bool>& AKept);

private:
    QSqlQuery& Prepared(const QString& ASql);
    std::optional<QString> WriteOne(const THistoryEntry& AEntry, bool& AKept);
    std::optional<QString> UpdateSeries(const QString& ASeriesId, int ANewFruits, qint64 ALatestMs);

    QSqlDatabase FDatabase;
    std::vector<std::pair<QString, std::unique_ptr<QSqlQuery>>> FQueries;
};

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
