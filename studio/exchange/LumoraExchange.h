#pragma once
// What the workbench's series steps ask of Lumora, as a seam: the real
// exchange makes one TDataTransferLumora per request or transfer; logic
// tests pass a fake.

#include <QStringList>
#include <chrono>
#include <optional>

namespace qlx::studio {

class TQLXMeasurement;
class TQLXMeasurementConfiguration;

class ILumoraExchange {
public:
    virtual ~ILumoraExchange() = default;
    // ALumoraEndpoint: the endpoint path of the last "I am alive" message.
    virtual std::optional<QStringList> GetLumoraParameters(const QString& ALumoraEndpoint) = 0;
    virtual bool SendMeasurementResult(const QString& ALumoraEndpoint, const TQLXMeasurement& AMeasurement,
                                       const TQLXMeasurementConfiguration& AMeasurementConfiguration) = 0;
};

class TLumoraExchange final : public ILumoraExchange {
public:
    // AExchangeFolder: the folder in use; empty when the exchange is off.
    explicit TLumoraExchange(QString AExchangeFolder);

    std::optional<QStringList> GetLumoraParameters(const QString& ALumoraEndpoint) override;
    bool SendMeasurementResult(const QString& ALumoraEndpoint, const TQLXMeasurement& AMeasurement,
                               const TQLXMeasurementConfiguration& AMeasurementConfiguration) override;

    void SetParameterTimeout(std::chrono::milliseconds ATimeout) { FParameterTimeout = ATimeout; }
    void SetTransferTimeout(std::chrono::milliseconds ATimeout) { FTransferTimeout = ATimeout; }

private:
    QString FExchangeFolder;
    std::chrono::milliseconds FParameterTimeout;
    std::chrono::milliseconds FTransferTimeout;
};

} // namespace qlx::studio
