/*
 * Local history store: the window's queries and deletes run on a reader connection on the caller's
 * thread, and fruits go to a THistoryWriter on a thread of its own. Start builds the writer, moves
 * it to that thread and queues its Start. Fruits are queued to it, and its signals come back
 * through TakeWriteState, TakeEntryFailed and MeasurementKept. Stop waits for the writer to close
 * its database before the thread ends.
 */
#include "studio/store/LocalHistoryStore.h"

#include "studio/model/QLXError.h"
#include "studio/store/HistoryDatabase.h"
#include "studio/store/HistoryWriter.h"

namespace qlx::studio {
namespace {

// The window's connection gives way quickly: a fruit is written in milliseconds.
constexpr int ReaderBusyTimeoutMs = 250;

} // namespace

TLocalHistoryStore::TLocalHistoryStore(QString AFileName, int ARetryMs, const THistoryMigrations& AMigrations,
                                       bool AQueueForServer)
    : FFileName(std::move(AFileName))
    , FRetryMs(ARetryMs)
    , FMigrations(AMigrations)
    , FQueueForServer(AQueueForServer)
{
    // Names the thread so it can be told apart from others in a debugger.
    FThread.setObjectName(QStringLiteral("history writer"));
}

TLocalHistoryStore::~TLocalHistoryStore()
{
    Stop();
}

void TLocalHistoryStore::Start()
{
    // Start returns at once while a writer exists, so it may be called again.
    if (FWriter)
        return;
    Reader();
    // The writer has no parent, since an object with a parent cannot be moved to another thread;
    // it is deleted with deleteLater once the thread finishes.
    FWriter = new THistoryWriter(FFileName, FRetryMs, FMigrations, FQueueForServer);
    FWriter->moveToThread(&FThread);
    connect(&FThread, &QThread::finished, FWriter, &QObject::deleteLater);
    // The writer lives on another thread, so these signals reach the store as queued calls on the
    // store's thread.
    connect(FWriter, &THistoryWriter::StateChanged, this, &TLocalHistoryStore::TakeWriteState);
    connect(FWriter, &THistoryWriter::EntryFailed, this, &TLocalHistoryStore::TakeEntryFailed);
    connect(FWriter, &THistoryWriter::EntryKept, this, &IHistoryStore::MeasurementKept);
    FThread.start();
    // Queued, so Start runs on the writer's thread and before any fruit queued after it.
    QMetaObject::invokeMethod(FWriter, &THistoryWriter::Start, Qt::QueuedConnection);
}

void TLocalHistoryStore::Stop()
{
    if (FWriter) {
        // Blocks until the writer has closed its database on its own thread, so the file is
        // released before the thread quits.
        QMetaObject::invokeMethod(FWriter, &THistoryWriter::Stop, Qt::BlockingQueuedConnection);
        FThread.quit();
        FThread.wait();
        // After wait the thread's deferred deletion has run, so the pointer is cleared and a later
        // Start makes a new writer.
        FWriter = nullptr;
    }
    FReader.reset();
}

THistoryDatabase& TLocalHistoryStore::Reader()
{
    // A reader whose open failed is replaced on each call, so a file that becomes readable is
    // picked up. The result of Open is not checked here; callers test IsOpen.
    if (!FReader || !FReader->IsOpen()) {
        FReader = std::make_unique<THistoryDatabase>(FFileName, ReaderBusyTimeoutMs, FMigrations);
        FReader->Open();
    }
    return *FReader;
}

void TLocalHistoryStore::KeepMeasurement(const THistoryEntry& AEntry)
{
    // The first fruit starts the store when Start was not called.
    if (!FWriter)
        Start();
    THistoryWriter* writer = FWriter;
    // The lambda holds its own copy of the entry and runs on the writer's thread, after any
    // earlier queued calls.
    QMetaObject::invokeMethod(writer, [writer, AEntry] { writer->Keep(AEntry); }, Qt::QueuedConnection);
}

QString TLocalHistoryStore::ReadOnlyReason() const
{
    // Before any reader has been made no reason is known, so the history counts as writable.
    if (!FReader)
        return {};
    return FReader->IsWritable() ? QString() : FReader->Error();
}

std::vector<THistorySeriesSummary> TLocalHistoryStore::FindSeries(const THistoryFilter& AFilter)
{
    THistoryDatabase& reader = Reader();
    if (!reader.IsOpen())
        throw EQLXError(reader.Error());
    return FindHistorySeries(reader.Connection(), AFilter);
}

std::optional<THistoryStoredSeries> TLocalHistoryStore::LoadSeries(const QUuid& ASeriesId)
{
    THistoryDatabase& reader = Reader();
    if (!reader.IsOpen())
        throw EQLXError(reader.Error());
    return LoadHistorySeries(reader.Connection(), ASeriesId);
}

THistoryFilterChoices TLocalHistoryStore::FilterChoices()
{
    THistoryDatabase& reader = Reader();
    if (!reader.IsOpen())
        throw EQLXError(reader.Error());
    return HistoryFilterChoices(reader.Connection());
}

void TLocalHistoryStore::DeleteSeries(const QUuid& ASeriesId)
{
    THistoryDatabase& reader = Reader();
    // Deleting writes through the reader connection. With no error text the message is trimmed to
    // "The series could not be deleted."
    if (!reader.IsWritable() || !reader.SetDeleted(ASeriesId, QDateTime::currentDateTime()))
        throw EQLXError(QStringLiteral("The series could not be deleted. %1").arg(reader.Error()).trimmed());
}

void TLocalHistoryStore::RestoreSeries(const QUuid& ASeriesId)
{
    THistoryDatabase& reader = Reader();
    if (!reader.IsWritable() || !reader.SetDeleted(ASeriesId, std::nullopt))
        throw EQLXError(QStringLiteral("The series could not be restored. %1").arg(reader.Error()).trimmed());
}

void TLocalHistoryStore::TakeWriteState(const THistoryWriteState& AState)
{
    // The last state is kept so that WriteState can answer without asking the worker.
    FWriteState = AState;
    emit WriteStateChanged(AState);
}

void TLocalHistoryStore::TakeEntryFailed(const QUuid& ASeriesId, const QString& AProblem)
{
    // Only the first failure of each series is passed on; this store never reports the same series
    // again.
    if (FReportedSeries.contains(ASeriesId))
        return;
    FReportedSeries.insert(ASeriesId);
    emit SeriesWriteFailed(ASeriesId, AProblem);
}

} // namespace qlx::studio
