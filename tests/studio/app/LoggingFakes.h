#pragma once
// Fakes for the logging and exchange steps: a Lumora peer that answers from
// fields and a clock set by hand (the file dialogs are the shared ones of
// FakeDesktop.h).

#include "common/Clock.h"
#include "tests/studio/support/FakeDesktop.h"
#include "studio/exchange/LumoraExchange.h"

#include <QDateTime>

namespace qlx::studio::test {

class FakeLumoraExchange final : public ILumoraExchange {
public:
    std::optional<QStringList> GetLumoraParameters(const QString& ALumoraEndpoint) override
    {
        requestsTo.push_back(ALumoraEndpoint);
        return parameters;
    }
    bool SendMeasurementResult(const QString& ALumoraEndpoint, const TQLXMeasurement& AMeasurement,
                               const TQLXMeasurementConfiguration&) override
    {
        requestsTo.push_back(ALumoraEndpoint);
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
