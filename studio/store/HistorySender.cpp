#include "studio/store/HistorySender.h"

#include "studio/model/QLXError.h"
#include "studio/store/HistoryOutbox.h"
#include "studio/store/HistoryQueries.h"

#include <QSqlQuery>
#include <QTimer>

namespace qlx::studio {
namespace {

// The local file is shared with the writer, which holds it for milliseconds.
constexpr int LocalBusyTimeoutMs = 1000;
// A server that does not answer a login within this time counts as unreachable.
constexpr int ConnectTimeoutS = 5;

} // namespace

THistorySender::THistorySender(QString ALocalFileName, THistoryServerSettings AServer, int ARetryMs, int ABatch,
                               const THistoryMigrations& ALocalForms, const THistoryMigrations& AServerForms)
    : FLocalFileName(std::move(ALocalFileName))
    , FServer(std::move(AServer))
    , FRetryMs(ARetryMs)
    , FBatch(std::max(1, ABatch))
    , FLocalForms(ALocalForms)
    , FServerForms(AServerForms)
{
}

THistorySender::~THistorySender() = default;

void THistorySender::Start()
{
    FRetryTimer = new QTimer(this);
    FRetryTimer->setSingleShot(true);
    FRetryTimer->setInterval(FRetryMs);
    connect(FRetryTimer, &QTimer::timeout, this, &THistorySender::SendBatch);
    SendBatch();
}

void THistorySender::Stop()
{
    FStopped = true;
    if (FRetryTimer)
        FRetryTimer->stop();
    FServerDatabase.reset();
    FLocal.reset();
}

void THistorySender::Wake()
{
    if (FRetryTimer)
        FRetryTimer->stop();
    Schedule();
}

void THistorySender::Schedule()
{
    if (FScheduled || FStopped)
        return;
    FScheduled = true;
    QMetaObject::invokeMethod(this, [this] {
        FScheduled = false;
        SendBatch();
    }, Qt::QueuedConnection);
}

bool THistorySender::EnsureLocal()
{
    if (FLocal && FLocal->IsWritable())
        return true;
    FLocal = std::make_unique<THistoryDatabase>(FLocalFileName, LocalBusyTimeoutMs, FLocalForms);
    if (!FLocal->Open() || !FLocal->IsWritable())
        return false;
    // Taking fruits off the queue needs no sync of its own: a removal lost
    // to a power cut sends them again, and the server keeps them once.
    QSqlQuery(FLocal->Connection()).exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    return true;
}

bool THistorySender::EnsureServer()
{
    if (FServerDatabase && FServerDatabase->IsWritable())
        return true;
    FServerDatabase = std::make_unique<THistoryServerDatabase>(FServer, ConnectTimeoutS, FServerForms);
    return FServerDatabase->Open() && FServerDatabase->IsWritable();
}

void THistorySender::Wait(THistoryServerFault AFault, const QString& AProblem)
{
    int waiting = FReported.Waiting;
    if (FLocal && FLocal->IsOpen()) {
        try {
            waiting = OutboxCount(FLocal->Connection());
        } catch (const EQLXError&) {
            // The count stays as last known.
        }
    }
    Report(waiting, AFault, AProblem);
    if (waiting > 0 && FRetryTimer && !FStopped)
        FRetryTimer->start();
}

void THistorySender::SendBatch()
{
    if (FStopped)
        return;
    if (!EnsureLocal()) {
        const QString problem = FLocal->Error();
        FLocal.reset();
        Report(FReported.Waiting, THistoryServerFault::Failed, problem);
        if (FRetryTimer)
            FRetryTimer->start();
        return;
    }
    QStringList ids;
    std::vector<THistoryEntry> entries;
    try {
        ids = OutboxHead(FLocal->Connection(), FBatch);
        if (ids.isEmpty()) {
            Report(0, THistoryServerFault::None, {});
            return;
        }
        for (const QString& id : ids)
            // A fruit of a series purged meanwhile has nothing left to send.
            if (std::optional<THistoryEntry> entry = LoadHistoryEntry(FLocal->Connection(), QUuid::fromString(id)))
                entries.push_back(std::move(*entry));
    } catch (const EQLXError& error) {
        FLocal.reset();
        return Wait(THistoryServerFault::Failed, error.Message());
    }
    if (!EnsureServer()) {
        const THistoryServerFault fault = FServerDatabase->Fault();
        const QString problem = FServerDatabase->Error();
        FServerDatabase.reset();
        return Wait(fault, problem);
    }
    if (!FServerDatabase->Write(entries)) {
        const THistoryServerFault fault = FServerDatabase->Fault();
        const QString problem = FServerDatabase->Error();
        // A connection that broke is made anew at the next try.
        FServerDatabase.reset();
        return Wait(fault, problem);
    }
    // The server holds them from its commit on.
    emit Sent(ids);
    // Should this fail, the fruits are sent again later and kept once.
    if (const std::optional<QString> reason = RemoveFromOutbox(FLocal->Connection(), ids)) {
        FLocal.reset();
        return Wait(THistoryServerFault::Failed,
                    QStringLiteral("Cannot take the sent fruits off the queue of the history: %1").arg(*reason));
    }
    int waiting = 0;
    try {
        waiting = OutboxCount(FLocal->Connection());
    } catch (const EQLXError& error) {
        FLocal.reset();
        return Wait(THistoryServerFault::Failed, error.Message());
    }
    Report(waiting, THistoryServerFault::None, {});
    if (waiting > 0)
        Schedule();
}

void THistorySender::Report(int AWaiting, THistoryServerFault AFault, const QString& AProblem)
{
    const THistorySendState state{AWaiting, AFault, AProblem};
    if (FReportedOnce && state == FReported)
        return;
    FReportedOnce = true;
    FReported = state;
    emit StateChanged(state);
}

} // namespace qlx::studio
