/*
 * Stands between the measurement workflow and a Lumora peer. It fetches Lumora's parameters,
 * decides with the user whether a series may start, and passes single results on. CheckSeriesStart
 * first refreshes the caller's parameters through FetchLumoraParameters. It then compares
 * configuration names and, when batches are split by delivery code, requires both codes. Questions
 * and notes go through the message presenter, and results go straight to the peer.
 */
#include "studio/app/ULumoraSeriesExchange.h"

#include "common/MessageSeam.h"
#include "studio/app/UQLXStudioSettings.h"
#include "studio/exchange/LumoraExchange.h"
#include "studio/model/UQLXMeasurementConfiguration.h"

#include <QLocale>

namespace qlx::studio {

TLumoraSeriesExchange::TLumoraSeriesExchange(ILumoraExchange& APeer, IMessagePresenter& AMessages)
    : FPeer(APeer)
    , FMessages(AMessages)
{
}

void TLumoraSeriesExchange::FetchLumoraParameters(const QString& ALumoraMessagingWindowHandle, bool ALumoraIsAlive,
                                                  std::optional<TLumoraParameters>& ALumoraParameters)
{
    // Cleared first, so parameters from an earlier series never survive a Lumora that is not
    // alive.
    ALumoraParameters.reset();
    if (ALumoraIsAlive)
        ALumoraParameters = FPeer.GetLumoraParameters(ALumoraMessagingWindowHandle);
}

bool TLumoraSeriesExchange::CheckSeriesStart(const QString& ALumoraMessagingWindowHandle, bool ALumoraIsAlive,
                                             const TQLXMeasurementConfiguration& AActiveConfiguration,
                                             const TQLXStudioSettings& ASettings,
                                             std::optional<TLumoraParameters>& ALumoraParameters)
{
    FetchLumoraParameters(ALumoraMessagingWindowHandle, ALumoraIsAlive, ALumoraParameters);
    if (ALumoraParameters) {
        const QString& lumoraName = ALumoraParameters->ConfigurationName;
        const QString activeName = AActiveConfiguration.MeasurementEvaluation().Name();
        // The names are compared without regard to case, using the default locale's upper-casing,
        // so "Steel A" matches "STEEL a".
        const QLocale locale;
        // An empty name from Lumora skips the question. Only an explicit No stops the series; any
        // other answer lets it start.
        if (!lumoraName.isEmpty() && locale.toUpper(lumoraName) != locale.toUpper(activeName)
            && FMessages.present({QStringLiteral("Warning"),
                                  QStringLiteral("Current configuration \"%1\" does not match selected configuration "
                                                 "in Lumora \"%2\"! Start measurement anyway?")
                                      .arg(activeName, lumoraName),
                                  MessageIcon::Warning, MessageButtons::YesNo})
                == MessageAnswer::No)
            return false;
    }
    // The other split options do not need the codes, so a series may start even without Lumora
    // parameters.
    if (ASettings.SplitBatchesOption() != sboDeliveryCode)
        return true;
    // Shows an information note and yields false, so each refusal below ends in a single return.
    const auto refuse = [this](const QString& AText) {
        FMessages.present({QStringLiteral("Information"), AText, MessageIcon::Information, MessageButtons::OK});
        return false;
    };
    if (!ALumoraParameters)
        return refuse(QStringLiteral("Split batches function by delivery code is enabled in logging settings, but "
                                     "parameters could not be read from Lumora!\r\n\r\nPlease either open QLXStudio "
                                     "measurement dialog in Lumora or switch to another option for splitting batches "
                                     "before starting a measurement."));
    // Both codes are required: a delivery code with an empty time code is still refused.
    if (ALumoraParameters->DeliveryCode.isEmpty() || ALumoraParameters->TimeCode.isEmpty())
        return refuse(QStringLiteral("Split batches function by delivery code is enabled in logging settings, but "
                                     "delivery code or time code was not provided by Lumora!\r\n\r\nPlease either "
                                     "update Lumora or switch to another option for splitting batches before starting "
                                     "a measurement."));
    return true;
}

bool TLumoraSeriesExchange::TransmitMeasurement(const QString& ALumoraMessagingWindowHandle,
                                                const TQLXMeasurement& AMeasurement,
                                                const TQLXMeasurementConfiguration& AConfiguration)
{
    // The peer's answer is returned unchanged, and anything the peer throws reaches the caller.
    return FPeer.SendMeasurementResult(ALumoraMessagingWindowHandle, AMeasurement, AConfiguration);
}

} // namespace qlx::studio
