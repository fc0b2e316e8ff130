#pragma once
// The steps of the data exchange with Lumora that the measurement workflow
// calls; the main window itself tracks whether the peer is alive and where it
// listens. TLumoraExchangeOff is the exchange without a peer.

#include <QStringList>
#include <optional>

namespace qlx {
class IMessagePresenter;
}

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
                                  std::optional<QStringList>& ALumoraParameters) = 0;
    // Hands one result to the peer; true when it took it.
    virtual bool TransmitMeasurement(const QString& ALumoraMessagingWindowHandle,
                                     const TQLXMeasurement& AMeasurement,
                                     const TQLXMeasurementConfiguration& AConfiguration) = 0;
};

// No peer can be reached: no parameters come and no transfer succeeds, so a
// series split by delivery code cannot begin.
class TLumoraExchangeOff final : public IMainFormExchange {
public:
    explicit TLumoraExchangeOff(IMessagePresenter& AMessages) : FMessages(AMessages) {}
    bool CheckSeriesStart(const QString& ALumoraMessagingWindowHandle, bool ALumoraIsAlive,
                          const TQLXMeasurementConfiguration& AActiveConfiguration,
                          const TQLXStudioSettings& ASettings,
                          std::optional<QStringList>& ALumoraParameters) override;
    bool TransmitMeasurement(const QString&, const TQLXMeasurement&, const TQLXMeasurementConfiguration&) override
    {
        return false;
    }

private:
    IMessagePresenter& FMessages;
};

} // namespace qlx::studio
