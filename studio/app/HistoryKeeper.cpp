/*
 * Passes finished measurements from the main window to the current history store, and turns the
 * store's write state into a status text. The series record is held in FSeries: a measured series
 * starts a new one at its first measurement, and a re-analysis starts one each time. Every kept
 * measurement goes to the store together with that record, its Ended time moved on. SetStore
 * reconnects the store's two signals, one feeding the status text and one raising a warning
 * message for each failed series.
 */
#include "studio/app/HistoryKeeper.h"

#include "common/MessageSeam.h"
#include "studio/app/SeriesStatistics.h"
#include "studio/model/UQLXMeasurement.h"
#include "studio/model/UQLXMeasurementConfiguration.h"

namespace qlx::studio {

namespace {

QString FruitsWait(int ACount)
{
    // Picks singular or plural: 1 gives "1 fruit waits", 3 gives "3 fruits wait".
    return ACount == 1 ? QStringLiteral("1 fruit waits") : QStringLiteral("%1 fruits wait").arg(ACount);
}

} // namespace

QString HistoryStatusText(const THistoryWriteState& AState)
{
    QStringList parts;
    // Waiting fruits are reported whenever any wait, with the problem in brackets when there is
    // one; e.g. 3 waiting with problem "disk full" give "History: 3 fruits wait to be kept (disk
    // full)".
    if (AState.Waiting > 0) {
        QString text = QStringLiteral("History: %1 to be kept").arg(FruitsWait(AState.Waiting));
        if (!AState.Problem.isEmpty())
            text += QStringLiteral(" (%1)").arg(AState.Problem);
        parts += text;
    }
    // Fruits on their way to a server that takes them are no news.
    if (AState.WaitingForServer > 0 && !AState.ServerProblem.isEmpty())
        parts += QStringLiteral("%1 for the history server: %2")
                     .arg(FruitsWait(AState.WaitingForServer), AState.ServerProblem);
    return parts.join(QStringLiteral("; "));
}

THistoryKeeper::THistoryKeeper(IMessagePresenter& AMessages, THistoryStation AStation)
    : FMessages(AMessages)
    , FStation(std::move(AStation))
{
}

void THistoryKeeper::SetStore(IHistoryStore* AStore)
{
    // Drops every connection from the old store to this keeper, so its signals no longer arrive
    // here.
    if (FStore)
        disconnect(FStore, nullptr, this, nullptr);
    FStore = AStore;
    // Without a store an empty state is taken, which clears the status text.
    TakeWriteState(FStore ? FStore->WriteState() : THistoryWriteState{});
    if (!FStore)
        return;
    connect(FStore, &IHistoryStore::WriteStateChanged, this, &THistoryKeeper::TakeWriteState);
    connect(FStore, &IHistoryStore::SeriesWriteFailed, this,
            [this](const QUuid&, const QString& AProblem) { TellSeriesWaits(AProblem); });
}

void THistoryKeeper::KeepMeasurement(const TQLXMeasurementSeries& ASeries,
                                     const TQLXMeasurementConfiguration& AConfiguration,
                                     const std::optional<TLumoraParameters>& ALumoraParameters,
                                     const TInstrumentVersion& AInstrument, const QDateTime& AFinished)
{
    if (ASeries.empty())
        return;
    // A one-element series is a new run, and a missing record, as after EndSeries, also starts
    // one; otherwise the record made at the first measurement is reused, so all measurements share
    // its id.
    if (ASeries.size() == 1 || !FSeries) {
        FSeries = NewHistorySeries(THistorySeriesKind::Measured, AConfiguration, FStation, AFinished);
        FSeries->InstrumentModel = AInstrument.ModelText();
        FSeries->InstrumentFirmware = AInstrument.FirmwareText();
        if (ALumoraParameters) {
            FSeries->DeliveryCode = ALumoraParameters->DeliveryCode;
            FSeries->TimeCode = ALumoraParameters->TimeCode;
        }
    }
    // Only the newest measurement is handed over, indexed by the series' size, so each call keeps
    // exactly one fruit.
    Keep(*ASeries.back(), AConfiguration, int(ASeries.size()), AFinished);
}

void THistoryKeeper::KeepReanalysis(const TQLXMeasurementSeries& ASeries,
                                    const TQLXMeasurementConfiguration& AConfiguration, const QString& ASource,
                                    const QDateTime& AOpened)
{
    // A re-analysis begins its own series and hands over every measurement, indexed from 1, all
    // with the opening time.
    FSeries = NewHistorySeries(THistorySeriesKind::Reanalysis, AConfiguration, FStation, AOpened);
    FSeries->Source = ASource;
    for (std::size_t index = 0; index < ASeries.size(); ++index)
        Keep(*ASeries[index], AConfiguration, int(index) + 1, AOpened);
}

void THistoryKeeper::Keep(const TQLXMeasurement& AMeasurement, const TQLXMeasurementConfiguration& AConfiguration,
                          int AIndex, const QDateTime& ATime)
{
    // Without a store nothing is kept; both callers set FSeries before calling, so it holds a
    // value below.
    if (!FStore)
        return;
    FSeries->Ended = ATime;
    FStore->KeepMeasurement(
        {*FSeries,
         HistoryMeasurementOf(AMeasurement, ResultValueColumns(AConfiguration.MeasurementEvaluation()), AIndex, ATime)});
}

void THistoryKeeper::TakeWriteState(const THistoryWriteState& AState)
{
    // The signal fires only when the text really changes.
    const QString text = HistoryStatusText(AState);
    if (text == FStatusText)
        return;
    FStatusText = text;
    emit StatusTextChanged();
}

void THistoryKeeper::TellSeriesWaits(const QString& AProblem)
{
    FMessages.present({QStringLiteral("History"),
                       QStringLiteral("The fruits of this series cannot be kept in the history now:\r\n\r\n%1\r\n\r\n"
                                      "They are written as soon as the history can be written again; until then "
                                      "the status bar shows how many wait.")
                           .arg(AProblem),
                       MessageIcon::Warning, MessageButtons::OK});
}

} // namespace qlx::studio
