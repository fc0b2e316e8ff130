#pragma once
// The background sender of a station: on a thread of its own it takes the
// fruits that wait in the local history's queue (HistoryOutbox.h), oldest
// first, sends them to the lab's server a batch per transaction and takes
// them off the queue once the server holds them. While the server cannot
// take them it tries again every RetryMs and whenever a new fruit is kept.
// A fruit sent again after a kill is kept once by the server (its id).

#include "studio/store/HistoryDatabase.h"
#include "studio/store/HistoryServerDatabase.h"

#include <QObject>
#include <memory>

class QTimer;

namespace qlx::studio {

// How far sending has got: the fruits that wait in the queue and why.
struct THistorySendState {
    int Waiting = 0;
    THistoryServerFault Fault = THistoryServerFault::None;
    QString Problem; // empty while the server takes what comes

    bool operator==(const THistorySendState&) const = default;
};

class THistorySender : public QObject {
    Q_OBJECT
public:
    // At most ABatch fruits go in one transaction.
    THistorySender(QString ALocalFileName, THistoryServerSettings AServer, int ARetryMs, int ABatch,
                   const THistoryMigrations& ALocalForms, const THistoryMigrations& AServerForms);
    ~THistorySender() override;

    // On the sender's thread.
    void Start();
    void Wake(); // a fruit was kept, or the user gave a password: try now
    void Stop();

signals:
    void StateChanged(const qlx::studio::THistorySendState& AState);
    // The server holds these fruits now.
    void Sent(const QStringList& AMeasurementIds);

private:
    void SendBatch();
    void Schedule(); // the next batch, after the event loop's turn
    bool EnsureLocal();
    bool EnsureServer();
    void Wait(THistoryServerFault AFault, const QString& AProblem);
    void Report(int AWaiting, THistoryServerFault AFault, const QString& AProblem);

    QString FLocalFileName;
    THistoryServerSettings FServer;
    int FRetryMs;
    int FBatch;
    const THistoryMigrations& FLocalForms;
    const THistoryMigrations& FServerForms;
    std::unique_ptr<THistoryDatabase> FLocal;
    std::unique_ptr<THistoryServerDatabase> FServerDatabase;
    QTimer* FRetryTimer = nullptr;
    bool FScheduled = false;
    bool FStopped = false;
    THistorySendState FReported;
    bool FReportedOnce = false;
};

} // namespace qlx::studio
