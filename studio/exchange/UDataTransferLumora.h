#pragma once
// One request to Lumora or one hand-over of a result: the parameter request
// with its receiver, and the result transfer file with its message.

#include "studio/exchange/TransferEntries.h"

#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>

namespace qlx::studio {

class TQLXMeasurement;
class TQLXMeasurementConfiguration;
class TResultNumber;

class TDataTransferLumora {
public:
    static constexpr std::chrono::milliseconds DefaultParameterTimeout{1000};
    static constexpr std::chrono::milliseconds DefaultTransferTimeout{5000};

    // ALumoraMessagingWindowHandle: where Lumora announced it listens (on
    // Linux the path of its endpoint); AExchangeFolder: the exchange folder in use (empty: the exchange is off).
    TDataTransferLumora(QString ALumoraMessagingWindowHandle, QString AExchangeFolder);

    // Asks for Lumora's parameters and lets the program handle its events
    // (user input held back) until the answer is there or the time-out
    // passed (none then).
    std::optional<QStringList> GetLumoraParameters();
    // Writes the transfer file and waits for Lumora to take it (true when it
    // answers 8580). A transfer file that cannot be written raises EQLXError.
    bool SendMeasurementResult(const TQLXMeasurement& AMeasurement,
                               const TQLXMeasurementConfiguration& AMeasurementConfiguration);

    // <folder>/lmtf<number>
    QString GetTransferFileName(quint32 ATransferNumber) const;
    // The value as shown, three decimals with a point whatever the locale;
    // "-" for a value without a number.
    static QString FormatTransferValue(const TResultNumber& AValue);
    static TTransferEntries TransferEntries(const TQLXMeasurement& AMeasurement,
                                            const TQLXMeasurementConfiguration& AMeasurementConfiguration);

    void SetParameterTimeout(std::chrono::milliseconds ATimeout) { FParameterTimeout = ATimeout; }
    void SetTransferTimeout(std::chrono::milliseconds ATimeout) { FTransferTimeout = ATimeout; }
    // Draws the transfer numbers, 0 <= n < 2147483646; random unless set.
    void SetTransferNumberSource(std::function<quint32()> ASource) { FTransferNumberSource = std::move(ASource); }

private:
    QString FLumoraMessagingWindowHandle;
    QString FExchangeFolder;
    std::chrono::milliseconds FParameterTimeout = DefaultParameterTimeout;
    std::chrono::milliseconds FTransferTimeout = DefaultTransferTimeout;
    std::function<quint32()> FTransferNumberSource;
};

} // namespace qlx::studio
