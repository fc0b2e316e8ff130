#pragma once
// Keeps the main window's series in a history store: a series of the
// history begun at the first fruit, each fruit handed over as it is
// finished, what waits shown in one status text, and one message for each
// series whose fruits cannot be written yet.

#include "studio/app/HistoryEntries.h"
#include "studio/app/MainFormLogging.h"
#include "studio/model/InstrumentVersion.h"
#include "studio/store/IHistoryStore.h"

#include <QPointer>

namespace qlx {
class IMessagePresenter;
}

namespace qlx::studio {

class THistoryKeeper : public QObject {
    Q_OBJECT
public:
    THistoryKeeper(IMessagePresenter& AMessages, THistoryStation AStation);

    // The store fruits go to from now on; none keeps nothing (and says so
    // in the status text).
    void SetStore(IHistoryStore* AStore);
    const THistoryStation& Station() const { return FStation; }
    void SetStation(const THistoryStation& AStation) { FStation = AStation; }

    // The series' first fruit begins a series of the history that names
    // AInstrument's model and firmware (empty when it is not known).
    void KeepMeasurement(const TQLXMeasurementSeries& ASeries, const TQLXMeasurementConfiguration& AConfiguration,
                         const std::optional<TLumoraParameters>& ALumoraParameters,
                         const TInstrumentVersion& AInstrument, const QDateTime& AFinished);
    void KeepReanalysis(const TQLXMeasurementSeries& ASeries, const TQLXMeasurementConfiguration& AConfiguration,
                        const QString& ASource, const QDateTime& AOpened);
    void EndSeries() { FSeries.reset(); }

    // "History: 3 fruits wait to be kept (<why>)", and while the server
    // cannot take them "5 fruits wait for the history server: <why>"; empty
    // when none waits.
    QString StatusText() const { return FStatusText; }

signals:
    void StatusTextChanged();

private:
    void Keep(const TQLXMeasurement& AMeasurement, const TQLXMeasurementConfiguration& AConfiguration, int AIndex,
              const QDateTime& ATime);
    void TakeWriteState(const THistoryWriteState& AState);
    void TellSeriesWaits(const QString& AProblem);

    IMessagePresenter& FMessages;
    THistoryStation FStation;
    QPointer<IHistoryStore> FStore;
    std::optional<THistorySeries> FSeries; // the series being kept
    QString FStatusText;
};

// The status text of a write state; empty when nothing waits.
QString HistoryStatusText(const THistoryWriteState& AState);

} // namespace qlx::studio
