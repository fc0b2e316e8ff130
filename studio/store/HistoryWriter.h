#pragma once
// The worker that writes fruits to the history file, on a thread of its own.
// A fruit that cannot be written (locked or damaged file, full disk, a folder
// that cannot be written, a file of a newer form) stays in memory and is
// appended to the pending file beside the history; every RetryMs, and with
// each new fruit, the writer tries again, oldest first. At start it takes
// over what an earlier run left in the pending file.

#include "studio/store/HistoryDatabase.h"
#include "studio/store/IHistoryStore.h"

#include <QObject>
#include <deque>
#include <memory>

class QTimer;

namespace qlx::studio {

class THistoryWriter : public QObject {
    Q_OBJECT
public:
    // AQueueForServer: each fruit kept also joins the queue for the lab's server.
    THistoryWriter(QString AFileName, int ARetryMs, const THistoryMigrations& AMigrations = HistoryMigrations(),
                   bool AQueueForServer = false);
    ~THistoryWriter() override;

    // On the worker thread.
    void Start();
    void Keep(const THistoryEntry& AEntry);
    void Retry();
    void Stop();

signals:
    void StateChanged(const qlx::studio::THistoryWriteState& AState);
    void EntryFailed(const QUuid& ASeriesId, const QString& AProblem);
    void EntryKept(const QUuid& AMeasurementId);

private:
    struct TWaiting {
        THistoryEntry Entry;
        bool InPendingFile = false;
    };
    void Flush();
    bool EnsureOpen();
    void Report();

    QString FFileName;
    QString FPendingFileName;
    int FRetryMs;
    const THistoryMigrations& FMigrations;
    bool FQueueForServer;
    std::unique_ptr<THistoryDatabase> FDatabase;
    std::deque<TWaiting> FWaiting;
    QTimer* FRetryTimer = nullptr;
    QString FProblem;
    THistoryWriteState FReported;
};

} // namespace qlx::studio
