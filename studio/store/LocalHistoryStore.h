#pragma once
// The history in the file "history.sqlite" of the data folder: fruits are
// written by a THistoryWriter on a thread of its own; the window's queries
// and deletes use a connection of the thread that started the store.

#include "studio/store/HistorySchema.h"
#include "studio/store/IHistoryStore.h"

#include <QSet>
#include <QThread>
#include <memory>

namespace qlx::studio {

class THistoryDatabase;
class THistoryWriter;

inline const QString HistoryFileName = QStringLiteral("history.sqlite");

class TLocalHistoryStore final : public IHistoryStore {
    Q_OBJECT
public:
    // ARetryMs: how often fruits that wait are tried again. AQueueForServer:
    // each fruit kept also joins the queue for the lab's server.
    explicit TLocalHistoryStore(QString AFileName, int ARetryMs = 5000,
                                const THistoryMigrations& AMigrations = HistoryMigrations(), bool AQueueForServer = false);
    ~TLocalHistoryStore() override;

    // Opens the file (made when missing, its form brought up to date) and
    // starts the writer, which takes over the fruits of the pending file.
    // A file that cannot be opened leaves the store working: fruits wait,
    // queries fail with the reason.
    void Start();
    // Writes what can be written and ends the writer; what cannot waits in
    // the pending file for the next start.
    void Stop();

    const QString& FileName() const { return FFileName; }

    void KeepMeasurement(const THistoryEntry& AEntry) override;
    THistoryWriteState WriteState() const override { return FWriteState; }
    QString ReadOnlyReason() const override;
    std::vector<THistorySeriesSummary> FindSeries(const THistoryFilter& AFilter) override;
    std::optional<THistoryStoredSeries> LoadSeries(const QUuid& ASeriesId) override;
    THistoryFilterChoices FilterChoices() override;
    void DeleteSeries(const QUuid& ASeriesId) override;
    void RestoreSeries(const QUuid& ASeriesId) override;

private:
    THistoryDatabase& Reader();
    void TakeWriteState(const THistoryWriteState& AState);
    void TakeEntryFailed(const QUuid& ASeriesId, const QString& AProblem);

    QString FFileName;
    int FRetryMs;
    const THistoryMigrations& FMigrations;
    bool FQueueForServer;
    std::unique_ptr<THistoryDatabase> FReader;
    QThread FThread;
    THistoryWriter* FWriter = nullptr; // lives on FThread
    THistoryWriteState FWriteState;
    QSet<QUuid> FReportedSeries;
};

} // namespace qlx::studio
