/*
 * Puts a server in front of the local history. Every fruit goes through the local store, which
 * queues it for the server, and a THistorySender on its own thread sends that queue. Reads try the
 * server first through one reader connection and fall back to the local store. FReadFromServer
 * remembers where the shown rows came from, so loading, deleting and restoring go to the same
 * place. KeepMeasurement starts the store when needed, and Stop ends the sender's thread before
 * the local store is stopped.
 */
#include "studio/store/ServerHistoryStore.h"

#include "studio/model/QLXError.h"

namespace qlx::studio {
namespace {

// The window waits at most this long for a server that does not answer.
constexpr int ReaderConnectTimeoutS = 3;

} // namespace

// The local store is built with queueing on, so it queues each fruit it keeps for the server.
TServerHistoryStore::TServerHistoryStore(QString ALocalFileName, THistoryServerSettings AServer, int ARetryMs,
                                         int ABatch, const THistoryMigrations& ALocalForms,
                                         const THistoryMigrations& AServerForms)
    : FServer(std::move(AServer))
    , FRetryMs(ARetryMs)
    , FBatch(ABatch)
    , FLocalForms(ALocalForms)
    , FServerForms(AServerForms)
    , FLocal(std::move(ALocalFileName), ARetryMs, ALocalForms, true)
{
    FThread.setObjectName(QStringLiteral("history sender"));
    // Local write-state changes are re-emitted with the server fields that WriteState adds.
    connect(&FLocal, &IHistoryStore::WriteStateChanged, this, [this] { emit WriteStateChanged(WriteState()); });
    connect(&FLocal, &IHistoryStore::SeriesWriteFailed, this, &IHistoryStore::SeriesWriteFailed);
    // Each fruit the local store keeps wakes the sender at once.
    connect(&FLocal, &IHistoryStore::MeasurementKept, this, [this](const QUuid& AMeasurementId) {
        emit MeasurementKept(AMeasurementId);
        SendNow();
    });
}

TServerHistoryStore::~TServerHistoryStore()
{
    Stop();
}

void TServerHistoryStore::Start()
{
    // A second Start does nothing while the sender exists.
    if (FSender)
        return;
    // Opened here first, so that the file's form is up to date before the
    // sender reads its queue.
    FLocal.Start();
    FSender = new THistorySender(FLocal.FileName(), FServer, FRetryMs, FBatch, FLocalForms, FServerForms);
    // The sender's slots run on FThread; it is handed to deleteLater when that thread finishes.
    FSender->moveToThread(&FThread);
    connect(&FThread, &QThread::finished, FSender, &QObject::deleteLater);
    connect(FSender, &THistorySender::StateChanged, this, &TServerHistoryStore::TakeSendState);
    connect(FSender, &THistorySender::Sent, this, [this](const QStringList& AIds) {
        for (const QString& id : AIds)
            emit MeasurementSent(QUuid::fromString(id));
    });
    FThread.start();
    // Queued, so THistorySender::Start runs on the sender's thread and not on this one.
    QMetaObject::invokeMethod(FSender, &THistorySender::Start, Qt::QueuedConnection);
}

void TServerHistoryStore::Stop()
{
    if (FSender) {
        // Blocks until the sender's Stop has run on its thread, then ends the thread; only after
        // that is the local store stopped.
        QMetaObject::invokeMethod(FSender, &THistorySender::Stop, Qt::BlockingQueuedConnection);
        FThread.quit();
        FThread.wait();
        FSender = nullptr;
    }
    FLocal.Stop();
    // The reader is dropped as well, so a later reading connects anew.
    FReader.reset();
}

void TServerHistoryStore::SendNow()
{
    if (FSender)
        QMetaObject::invokeMethod(FSender, &THistorySender::Wake, Qt::QueuedConnection);
}

void TServerHistoryStore::KeepMeasurement(const THistoryEntry& AEntry)
{
    // A first fruit starts the store when the caller has not done so.
    if (!FSender)
        Start();
    FLocal.KeepMeasurement(AEntry);
}

THistoryWriteState TServerHistoryStore::WriteState() const
{
    THistoryWriteState state = FLocal.WriteState();
    state.WaitingForServer = FSendState.Waiting;
    state.ServerProblem = FSendState.Problem;
    return state;
}

void TServerHistoryStore::TakeSendState(const THistorySendState& AState)
{
    // True only on the change into PasswordNeeded, so repeated reports of the same fault ask for
    // the password once.
    const bool askPassword =
        AState.Fault == THistoryServerFault::PasswordNeeded && FSendState.Fault != THistoryServerFault::PasswordNeeded;
    FSendState = AState;
    emit SendStateChanged(AState);
    emit WriteStateChanged(WriteState());
    if (askPassword)
        emit PasswordNeeded();
}

THistoryServerDatabase* TServerHistoryStore::ServerReader()
{
    if (FReader && FReader->IsOpen())
        return FReader.get();
    // After a failed open or reading, this returns nullptr for ReadRetryMs (30 s) without trying,
    // so window queries do not each wait out the 3 s connect timeout.
    if (FSinceReadFailed.isValid() && FSinceReadFailed.elapsed() < ReadRetryMs)
        return nullptr;
    FReader = std::make_unique<THistoryServerDatabase>(FServer, ReaderConnectTimeoutS, FServerForms);
    if (FReader->Open())
        return FReader.get();
    FReadingNotice = QStringLiteral("The history server cannot be read, so this station's own history is shown. %1")
                         .arg(FReader->Error());
    FSinceReadFailed.start();
    FReader.reset();
    return nullptr;
}

template <class TResult>
TResult TServerHistoryStore::Read(const std::function<TResult(const QSqlDatabase&)>& AFromServer,
                                  const std::function<TResult()>& AFromLocal)
{
    // A connection that broke since the last reading (the server restarted)
    // is made anew once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        THistoryServerDatabase* reader = ServerReader();
        if (!reader)
            break;
        try {
            TResult result = AFromServer(reader->Connection());
            FReadFromServer = true;
            FReadingNotice.clear();
            FSinceReadFailed.invalidate();
            return result;
        } catch (const EQLXError& error) {
            // A throw on the first attempt drops the reader and retries once with a fresh
            // connection; a throw on the second starts the ReadRetryMs wait.
            FReader.reset();
            FReadingNotice =
                QStringLiteral("The history server cannot be read, so this station's own history is shown. %1")
                    .arg(error.Message());
            if (attempt == 1)
                FSinceReadFailed.start();
        }
    }
    // Every path that reaches here shows local rows, so LoadSeries, DeleteSeries and RestoreSeries
    // then use the local store too.
    FReadFromServer = false;
    return AFromLocal();
}

std::vector<THistorySeriesSummary> TServerHistoryStore::FindSeries(const THistoryFilter& AFilter)
{
    return Read<std::vector<THistorySeriesSummary>>(
        [&](const QSqlDatabase& ADatabase) { return FindHistorySeries(ADatabase, AFilter); },
        [&] { return FLocal.FindSeries(AFilter); });
}

THistoryFilterChoices TServerHistoryStore::FilterChoices()
{
    return Read<THistoryFilterChoices>([](const QSqlDatabase& ADatabase) { return HistoryFilterChoices(ADatabase); },
                                       [&] { return FLocal.FilterChoices(); });
}

std::optional<THistoryStoredSeries> TServerHistoryStore::LoadSeries(const QUuid& ASeriesId)
{
    // A series listed from the local file is loaded from that file, not looked up on the server.
    if (!FReadFromServer)
        return FLocal.LoadSeries(ASeriesId);
    return Read<std::optional<THistoryStoredSeries>>(
        [&](const QSqlDatabase& ADatabase) { return LoadHistorySeries(ADatabase, ASeriesId); },
        [&] { return FLocal.LoadSeries(ASeriesId); });
}

QString TServerHistoryStore::ReadOnlyReason() const
{
    if (!FReadFromServer)
        return FLocal.ReadOnlyReason();
    // Empty when the server lets this station delete, or when no reader is open.
    if (FReader && FReader->IsOpen() && !FReader->MayDelete())
        return QStringLiteral("Series on the history server are deleted and restored by its administrator.");
    return {};
}

void TServerHistoryStore::ChangeDeleted(const QUuid& ASeriesId, const std::optional<QDateTime>& ADeletedAt)
{
    // Unlike reading, a failure here throws EQLXError with its reason instead of falling back to
    // the local file.
    THistoryServerDatabase* reader = ServerReader();
    if (!reader)
        throw EQLXError(FReadingNotice);
    if (!reader->MayDelete())
        throw EQLXError(QStringLiteral("Series on the history server are deleted and restored by its administrator."));
    if (!reader->SetDeleted(ASeriesId, ADeletedAt))
        throw EQLXError(reader->Error());
}

void TServerHistoryStore::DeleteSeries(const QUuid& ASeriesId)
{
    if (!FReadFromServer)
        return FLocal.DeleteSeries(ASeriesId);
    // Marks the series deleted at the current local time; RestoreSeries clears the mark with
    // nullopt.
    ChangeDeleted(ASeriesId, QDateTime::currentDateTime());
}

void TServerHistoryStore::RestoreSeries(const QUuid& ASeriesId)
{
    if (!FReadFromServer)
        return FLocal.RestoreSeries(ASeriesId);
    ChangeDeleted(ASeriesId, std::nullopt);
}

} // namespace qlx::studio
