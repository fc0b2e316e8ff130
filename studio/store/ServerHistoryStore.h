#pragma once
// The history of a station that belongs to a lab's server: every fruit is
// kept in the local file first (TLocalHistoryStore, as without a server)
// and queued there in the same transaction; a THistorySender on the thread
// "history sender" sends what waits to the server, in order. The window
// reads the server (all stations); while it cannot, the station's own
// history, with a notice that says so.

#include "studio/store/HistorySender.h"
#include "studio/store/LocalHistoryStore.h"

#include <QElapsedTimer>
#include <QThread>

namespace qlx::studio {

class TServerHistoryStore final : public IHistoryStore {
    Q_OBJECT
public:
    // ARetryMs: how often the writer and the sender try again; ABatch: the
    // fruits sent in one transaction.
    TServerHistoryStore(QString ALocalFileName, THistoryServerSettings AServer, int ARetryMs = 5000, int ABatch = 20,
                        const THistoryMigrations& ALocalForms = HistoryMigrations(),
                        const THistoryMigrations& AServerForms = HistoryServerMigrations());
    ~TServerHistoryStore() override;

    // Starts the local store, then the sender, which takes on what an
    // earlier run left waiting.
    void Start();
    // Ends both; what waits stays in the local file for the next start.
    void Stop();
    // Tries to send now (after the user gave the password).
    void SendNow();

    THistorySendState SendState() const { return FSendState; }
    TLocalHistoryStore& Local() { return FLocal; }

    void KeepMeasurement(const THistoryEntry& AEntry) override;
    THistoryWriteState WriteState() const override;
    QString ReadOnlyReason() const override;
    QString ReadingNotice() const override { return FReadingNotice; }
    std::vector<THistorySeriesSummary> FindSeries(const THistoryFilter& AFilter) override;
    std::optional<THistoryStoredSeries> LoadSeries(const QUuid& ASeriesId) override;
    THistoryFilterChoices FilterChoices() override;
    void DeleteSeries(const QUuid& ASeriesId) override;
    void RestoreSeries(const QUuid& ASeriesId) override;

    // After a failed reading the server is tried again only after this long,
    // so that the window stays quick while the server is away.
    static constexpr int ReadRetryMs = 30000;

signals:
    void SendStateChanged(const qlx::studio::THistorySendState& AState);
    // The server holds the fruit now.
    void MeasurementSent(const QUuid& AMeasurementId);
    // The server asks for a password that libpq's password file does not hold:
    // once it is remembered (HistoryServerPasswords.h), SendNow().
    void PasswordNeeded();

private:
    // The connection the window reads through; none while the server
    // cannot be read (FReadingNotice says why).
    THistoryServerDatabase* ServerReader();
    template <class TResult>
    TResult Read(const std::function<TResult(const QSqlDatabase&)>& AFromServer,
                 const std::function<TResult()>& AFromLocal);
    void TakeSendState(const THistorySendState& AState);
    void ChangeDeleted(const QUuid& ASeriesId, const std::optional<QDateTime>& ADeletedAt);

    THistoryServerSettings FServer;
    int FRetryMs;
    int FBatch;
    const THistoryMigrations& FLocalForms;
    const THistoryMigrations& FServerForms;
    TLocalHistoryStore FLocal;
    QThread FThread;
    THistorySender* FSender = nullptr; // lives on FThread
    THistorySendState FSendState;
    std::unique_ptr<THistoryServerDatabase> FReader;
    QElapsedTimer FSinceReadFailed;
    QString FReadingNotice;
    bool FReadFromServer = false; // the rows shown came from the server
};

} // namespace qlx::studio
