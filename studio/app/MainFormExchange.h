#pragma once
// The steps of the data exchange with Lumora that the measurement workflow
// calls (TLumoraSeriesExchange); the main window itself tracks whether the
// peer is alive and where it listens.

#include "studio/exchange/LumoraParameters.h"

#include <optional>

namespace qlx::studio {

class TQLXMeasurement;
class TQLXMeasurementConfiguration;
class TQLXStudioSettings;

class IMainFormExchange {
public:
    virtual ~IMainFormExchange() = default;
    // Before the first measurement of a series: fetches the peer's parameters
    // (when it is alive) into ALumoraParameters and tells whether the series
    // may begin.
    virtual bool CheckSeriesStart(const QString& ALumoraMessagingWindowHandle, bool ALumoraIsAlive,
                                  const TQLXMeasurementConfiguration& AActiveConfiguration,
                                  const TQLXStudioSettings& ASettings,
                                  std::optional<TLumoraParameters>& ALumoraParameters) = 0;
    // Hands one result to the peer; true when it took it.
    virtual bool TransmitMeasurement(const QString& ALumoraMessagingWindowHandle,
                                     const TQLXMeasurement& AMeasurement,
                                     const TQLXMeasurementConfiguration& AConfiguration) = 0;
};

} // namespace qlx::studio
