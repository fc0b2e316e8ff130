#pragma once
// The fruits the history could not take yet, in a file beside it: each entry
// appended and synced on its own, framed by a marker, its length and a
// checksum, so that an entry cut short by a kill or a full disk is skipped
// and every whole one before and after it is read.

#include "studio/store/HistoryRecords.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace qlx::studio {

// "<history file>.pending"
QString PendingFileName(const QString& AHistoryFileName);

QByteArray SerializeEntry(const THistoryEntry& AEntry);
std::optional<THistoryEntry> DeserializeEntry(const QByteArray& APayload);

// Appends one entry and syncs it; false with AError when it could not.
bool AppendPendingEntry(const QString& AFileName, const THistoryEntry& AEntry, QString& AError);

// Every whole entry of a pending file's content, in the order written.
std::vector<THistoryEntry> PendingEntriesIn(const QByteArray& AContent);
// Every whole entry of the file in the order written; none when it is missing.
std::vector<THistoryEntry> ReadPendingEntries(const QString& AFileName);

} // namespace qlx::studio
