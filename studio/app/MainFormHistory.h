#pragma once
// The history as the main window calls it: every finished fruit handed over
// to be kept, a series read again kept as a re-analysis, the state of
// writing for the status bar, and the history window.

#include "studio/app/MainFormLogging.h"
#include "studio/model/InstrumentVersion.h"

#include <QDateTime>

namespace qlx::studio {

class IMainFormHistory {
public:
    virtual ~IMainFormHistory() = default;
    // Hands the newest fruit of the measured series over; the series' first
    // fruit begins a series of the history, measured on AInstrument. Returns
    // at once.
    virtual void KeepMeasurement(const TQLXMeasurementSeries& ASeries,
                                 const TQLXMeasurementConfiguration& AConfiguration,
                                 const std::optional<TLumoraParameters>& ALumoraParameters,
                                 const TInstrumentVersion& AInstrument, const QDateTime& AFinished) = 0;
    // Keeps a whole series read again from ASource, evaluated with
    // AConfiguration, as a series of its own.
    virtual void KeepReanalysis(const TQLXMeasurementSeries& ASeries,
                                const TQLXMeasurementConfiguration& AConfiguration, const QString& ASource,
                                const QDateTime& AOpened) = 0;
    // The series held is gone: the next fruit begins a new series.
    virtual void EndSeries() = 0;
    // The settings dialog was closed: a history set otherwise is made anew
    // (fruits still waiting stay in the pending file for it).
    virtual void SettingsChanged(const TQLXStudioSettings& ASettings) = 0;
    // Why fruits wait to be kept; empty when every fruit is in the history.
    virtual QString StatusText() const = 0;
    // Opens the history window (or brings it to the front).
    virtual void ShowWindow() = 0;
};

} // namespace qlx::studio
