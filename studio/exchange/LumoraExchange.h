#pragma once
// What the workbench's series steps ask of Lumora, as a seam: the real
// exchange makes one TDataTransferLumora per request or transfer; logic
// tests pass a fake.

#include "studio/exchange/LumoraParameters.h"

#include <chrono>
#include <optional>

namespace qlx::studio {

class TQLXMeasurement;
class TQLXMeasurementConfiguration;

class ILumoraExchange {
public:
    virtual ~ILumoraExchange() = default;
    // ALumoraMessagingWindowHandle: where the last "I am alive" message said
    // Lumora listens (on Linux the path of its endpoint). None when Lumora
    // does not answer in time.
    virtual std::optional<TLumoraParameters> GetLumoraParameters(const QString& ALumoraMessagingWindowHandle) = 0;
    virtual bool SendMeasurementResult(const QString& ALumoraMessagingWindowHandle, const TQLXMeasurement& AMeasurement,
                                       const TQLXMeasurementConfiguration& AMeasurementConfiguration) = 0;
};

class TLumoraExchange final : public ILumoraExchange {
public:
    // AExchangeFolder: the folder in use; empty when the exchange is off.
    explicit TLumoraExchange(QString AExchangeFolder);

    std::optional<TLumoraParameters> GetLumoraParameters(const QString& ALumoraMessagingWindowHandle) override;
    bool SendMeasurementResult(const QString& ALumoraMessagingWindowHandle, const TQLXMeasurement& AMeasurement,
                               const TQLXMeasurementConfiguration& AMeasurementConfiguration) override;

    void SetParameterTimeout(std::chrono::milliseconds ATimeout) { FParameterTimeout = ATimeout; }
    void SetTransferTimeout(std::chrono::milliseconds ATimeout) { FTransferTimeout = ATimeout; }

private:
    QString FExchangeFolder;
    std::chrono::milliseconds FParameterTimeout;
    std::chrono::milliseconds FTransferTimeout;
};

} // namespace qlx::studio
