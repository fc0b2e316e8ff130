#pragma once
// Fakes for the logging and exchange steps: a Lumora peer that answers from
// fields (its parameters as the lines of its answer) and a clock set by hand (the file dialogs are the shared ones of
// FakeDesktop.h).

#include "common/Clock.h"
#include "tests/studio/support/FakeDesktop.h"
#include "studio/exchange/LumoraExchange.h"

#include <QDateTime>

namespace qlx::studio::test {

class FakeLumoraExchange final : public ILumoraExchange {
public:
    std::optional<TLumoraParameters> GetLumoraParameters(const QString& ALumoraMessagingWindowHandle) override
    {
        requestsTo.push_back(ALumoraMessagingWindowHandle);
        if (!parameters)
            return std::nullopt;
        return ParseLumoraParameters(*parameters);
    }
    bool SendMeasurementResult(const QString& ALumoraMessagingWindowHandle, const TQLXMeasurement& AMeasurement,
                               const TQLXMeasurementConfiguration&) override
    {
        requestsTo.push_back(ALumoraMessagingWindowHandle);
        sent.push_back(&AMeasurement);
        return takes;
    }
    std::optional<QStringList> parameters;
    bool takes = true;
    QStringList requestsTo;
    std::vector<const TQLXMeasurement*> sent;
};

// 14:23:05 on 31 January 2024, moved on by hand.
struct ManualClock {
    QDateTime now{QDate(2024, 1, 31), QTime(14, 23, 5)};
    TClock clock() { return [this] { return now; }; }
};

} // namespace qlx::studio::test
