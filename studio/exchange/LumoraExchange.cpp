/*
 * Carries out each request to Lumora with a fresh TDataTransferLumora made for that peer and the
 * exchange folder, handing it the timeout kept on this object. Nothing outlives a single request
 * except the folder and the two timeouts.
 */
#include "studio/exchange/LumoraExchange.h"

#include "studio/exchange/UDataTransferLumora.h"

namespace qlx::studio {

TLumoraExchange::TLumoraExchange(QString AExchangeFolder)
    : FExchangeFolder(std::move(AExchangeFolder))
    , FParameterTimeout(TDataTransferLumora::DefaultParameterTimeout)
    , FTransferTimeout(TDataTransferLumora::DefaultTransferTimeout)
{
}

std::optional<TLumoraParameters> TLumoraExchange::GetLumoraParameters(const QString& ALumoraMessagingWindowHandle)
{
    TDataTransferLumora transfer(ALumoraMessagingWindowHandle, FExchangeFolder);
    transfer.SetParameterTimeout(FParameterTimeout);
    // The parameter request sets only the parameter timeout on its transfer.
    const std::optional<QStringList> lines = transfer.GetLumoraParameters();
    if (!lines)
        return std::nullopt;
    // Keys missing from the returned lines become empty values in the result.
    return ParseLumoraParameters(*lines);
}

bool TLumoraExchange::SendMeasurementResult(const QString& ALumoraMessagingWindowHandle,
                                            const TQLXMeasurement& AMeasurement,
                                            const TQLXMeasurementConfiguration& AMeasurementConfiguration)
{
    TDataTransferLumora transfer(ALumoraMessagingWindowHandle, FExchangeFolder);
    transfer.SetTransferTimeout(FTransferTimeout);
    // The outcome is whatever the transfer reports; no retry is made here.
    return transfer.SendMeasurementResult(AMeasurement, AMeasurementConfiguration);
}

} // namespace qlx::studio
