#pragma once
// Fakes for the logging and exchange steps: a save dialog that answers from
// a field (the folder picker is the shared one of FakeDesktop.h), a Lumora
// peer that answers from fields, a clock set by hand.

#include "common/Clock.h"
#include "studio/app/IFileDialogs.h"
#include "tests/studio/support/FakeDesktop.h"
#include "studio/exchange/LumoraExchange.h"

#include <QDateTime>
#include <deque>

namespace qlx::studio::test {

class FakeSaveFileDialog final : public ISaveFileDialog {
public:
    std::optional<QString> PickSaveFileName(const QString& ATitle, const QString& ADefaultFileName,
                                            const QString& AFilter, const QString& AStartFolder) override
    {
        titles.push_back(ATitle);
        defaultFileNames.push_back(ADefaultFileName);
        filters.push_back(AFilter);
        startFolders.push_back(AStartFolder);
        return answer;
    }
    std::optional<QString> answer;
    QStringList titles, defaultFileNames, filters, startFolders;
};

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
