#pragma once
// The exchange with Lumora as the measurement workflow meets it: Lumora's
// parameters before the first measurement of a series, with the questions
// and notes that may stop the series, and the hand-over of one result.

#include "studio/app/MainFormExchange.h"

namespace qlx {
class IMessagePresenter;
}

namespace qlx::studio {

class ILumoraExchange;

class TLumoraSeriesExchange final : public IMainFormExchange {
public:
    TLumoraSeriesExchange(ILumoraExchange& APeer, IMessagePresenter& AMessages);

    // Asks a living Lumora for its parameters; none when it is not alive or
    // does not answer in time.
    void FetchLumoraParameters(const QString& ALumoraMessagingWindowHandle, bool ALumoraIsAlive,
                               std::optional<TLumoraParameters>& ALumoraParameters);
    // Before the first measurement of a series: fetches the parameters into
    // ALumoraParameters and tells whether the series may begin (a
    // configuration other than Lumora's is confirmed; splitting by delivery
    // code needs both codes).
    bool CheckSeriesStart(const QString& ALumoraMessagingWindowHandle, bool ALumoraIsAlive,
                          const TQLXMeasurementConfiguration& AActiveConfiguration,
                          const TQLXStudioSettings& ASettings,
                          std::optional<TLumoraParameters>& ALumoraParameters) override;
    // Hands one result to Lumora; true when it took it. A transfer file that
    // cannot be written raises EQLXError.
    bool TransmitMeasurement(const QString& ALumoraMessagingWindowHandle, const TQLXMeasurement& AMeasurement,
                             const TQLXMeasurementConfiguration& AConfiguration) override;

private:
    ILumoraExchange& FPeer;
    IMessagePresenter& FMessages;
};

} // namespace qlx::studio
