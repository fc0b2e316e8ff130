/*
 * The writer works through FWaiting oldest first. Keep adds an entry, and the timer calls Retry
 * while anything still waits; both go through Flush. Flush writes each entry through a database
 * that EnsureOpen opens anew whenever it is missing or cannot be written. Entries that still wait
 * are appended to the pending file once each. Start must run first, on the writer's thread, since
 * it creates the timer there. Report turns every change of count or problem into a single
 * StateChanged.
 */
#include "studio/store/HistoryWriter.h"

#include "studio/store/PendingFile.h"

#include <QFile>
#include <QTimer>

namespace qlx::studio {
namespace {

// A writer waits this long for the window's deletes or another program's lock.
constexpr int WriterBusyTimeoutMs = 1000;

} // namespace

THistoryWriter::THistoryWriter(QString AFileName, int ARetryMs, const THistoryMigrations& AMigrations,
                               bool AQueueForServer)
    : FFileName(std::move(AFileName))
    , FPendingFileName(PendingFileName(FFileName))
    , FRetryMs(ARetryMs)
    , FMigrations(AMigrations)
    , FQueueForServer(AQueueForServer)
{
}

THistoryWriter::~THistoryWriter() = default;

void THistoryWriter::Start()
{
    // The timer is made here, not in the constructor, so it belongs to the thread that Start runs
    // on.
    FRetryTimer = new QTimer(this);
    FRetryTimer->setInterval(FRetryMs);
    connect(FRetryTimer, &QTimer::timeout, this, &THistoryWriter::Retry);
    // Entries read back from the pending file are marked as already in it, so Flush does not
    // append them a second time.
    for (THistoryEntry& entry : ReadPendingEntries(FPendingFileName))
        FWaiting.push_back({std::move(entry), true});
    // Series deleted more than DeletedKeptDays ago are purged only when the file opens for
    // writing; otherwise the next start tries again.
    if (EnsureOpen())
        FDatabase->PurgeDeletedBefore(QDateTime::currentDateTime().addDays(-IHistoryStore::DeletedKeptDays));
    Flush();
}

void THistoryWriter::Stop()
{
    if (FRetryTimer)
        FRetryTimer->stop();
    // Dropping the database closes its connection on the writer's own thread.
    FDatabase.reset();
}

void THistoryWriter::Keep(const THistoryEntry& AEntry)
{
    FWaiting.push_back({AEntry, false});
    Flush();
}

void THistoryWriter::Retry()
{
    Flush();
}

bool THistoryWriter::EnsureOpen()
{
    if (FDatabase && FDatabase->IsWritable())
        return true;
    // A missing or read-only database is replaced by a fresh one; when that fails too, it is kept,
    // and the next call replaces it again.
    FDatabase = std::make_unique<THistoryDatabase>(FFileName, WriterBusyTimeoutMs, FMigrations);
    if (FDatabase->Open() && FDatabase->IsWritable())
        return true;
    FProblem = FDatabase->Error();
    return false;
}

void THistoryWriter::Flush()
{
    // Stops at the first entry that cannot be written, so later entries never overtake an earlier
    // one.
    while (!FWaiting.empty() && EnsureOpen()) {
        if (!FDatabase->Write(FWaiting.front().Entry, FQueueForServer)) {
            FProblem = FDatabase->Error();
            // A damaged or replaced file is opened anew at the next try.
            FDatabase.reset();
            break;
        }
        // The id is copied before pop_front destroys the entry.
        const QUuid kept = FWaiting.front().Entry.Measurement.Id;
        FWaiting.pop_front();
        emit EntryKept(kept);
    }
    if (FWaiting.empty()) {
        FProblem.clear();
        // Every entry of the file is in the history now (a second try of one
        // already kept changes nothing).
        if (QFile::exists(FPendingFileName))
            QFile::remove(FPendingFileName);
    } else {
        QString fileProblem;
        // Entries are appended in queue order. At the first one that cannot be appended the loop
        // stops, so that entry and those after it stay unmarked and are tried again at the next
        // Flush.
        for (TWaiting& waiting : FWaiting) {
            if (waiting.InPendingFile)
                continue;
            waiting.InPendingFile = AppendPendingEntry(FPendingFileName, waiting.Entry, fileProblem);
            if (!waiting.InPendingFile)
                break;
        }
        // Each waiting entry is reported on every failed Flush; the store passes on only the first
        // report for each series.
        for (const TWaiting& waiting : FWaiting)
            emit EntryFailed(waiting.Entry.Series.Id, FProblem);
        if (!fileProblem.isEmpty())
            FProblem += QStringLiteral(" (kept in memory only: %1: %2)").arg(FPendingFileName, fileProblem);
    }
    // The timer runs only while something waits.
    if (FRetryTimer) {
        if (FWaiting.empty())
            FRetryTimer->stop();
        else if (!FRetryTimer->isActive())
            FRetryTimer->start();
    }
    Report();
}

void THistoryWriter::Report()
{
    THistoryWriteState state;
    state.Waiting = int(FWaiting.size());
    state.Problem = FProblem;
    // Equal states are not emitted again, so retries that change nothing stay silent.
    if (state == FReported)
        return;
    FReported = state;
    emit StateChanged(state);
}

} // namespace qlx::studio
