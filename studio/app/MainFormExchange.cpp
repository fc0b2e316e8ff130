/*
 * Handles the start of a series when no data is exchanged with the peer: no parameters are
 * fetched, and only a settings option that needs them stops the series. The handle, the liveness
 * flag and the configuration are unused.
 */
#include "studio/app/MainFormExchange.h"

#include "common/MessageSeam.h"
#include "studio/app/UQLXStudioSettings.h"

namespace qlx::studio {

bool TLumoraExchangeOff::CheckSeriesStart(const QString&, bool, const TQLXMeasurementConfiguration&,
                                          const TQLXStudioSettings& ASettings,
                                          std::optional<QStringList>& ALumoraParameters)
{
    // Cleared first so the caller never keeps parameters from before.
    ALumoraParameters.reset();
    // Option 2 (splitting batches by delivery code, as the message says) cannot work without the
    // peer's parameters, so the user is told and the series refused.
    if (ASettings.SplitBatchesOption() != 2)
        return true;
    FMessages.present({QStringLiteral("Information"),
                       QStringLiteral("Split batches function by delivery code is enabled in logging settings, but "
                                      "parameters could not be read from Lumora!\r\n\r\nPlease either open QLXStudio "
                                      "measurement dialog in Lumora or switch to another option for splitting batches "
                                      "before starting a measurement."),
                       MessageIcon::Information, MessageButtons::OK});
    return false;
}

} // namespace qlx::studio
