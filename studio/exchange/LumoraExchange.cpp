#include "studio/exchange/LumoraExchange.h"

#include "studio/exchange/UDataTransferLumora.h"

namespace qlx::studio {

TLumoraExchange::TLumoraExchange(QString AExchangeFolder)
    : FExchangeFolder(std::move(AExchangeFolder))
    , FParameterTimeout(TDataTransferLumora::DefaultParameterTimeout)
    , FTransferTimeout(TDataTransferLumora::DefaultTransferTimeout)
{
}

std::optional<QStringList> TLumoraExchange::GetLumoraParameters(const QString& ALumoraEndpoint)
{
    TDataTransferLumora transfer(ALumoraEndpoint, FExchangeFolder);
    transfer.SetParameterTimeout(FParameterTimeout);
    return transfer.GetLumoraParameters();
}

bool TLumoraExchange::SendMeasurementResult(const QString& ALumoraEndpoint, const TQLXMeasurement& AMeasurement,
                                            const TQLXMeasurementConfiguration& AMeasurementConfiguration)
{
    TDataTransferLumora transfer(ALumoraEndpoint, FExchangeFolder);
    transfer.SetTransferTimeout(FTransferTimeout);
    return transfer.SendMeasurementResult(AMeasurement, AMeasurementConfiguration);
}

} // namespace qlx::studio
