#pragma once
// The history server and the password prompt for logic tests: the probe
// answers from a script and records the settings it was asked with and the
// password it was given; the prompt answers from a script.

#include "studio/app/HistoryFrame.h"
#include "studio/app/IHistoryServerProbe.h"
#include "studio/app/IPasswordPrompt.h"
#include "studio/store/HistoryServerPasswords.h"
#include "tests/studio/support/FakeDesktop.h"

#include <deque>
#include <vector>

namespace qlx::studio::test {

class FakeHistoryServerProbe final : public IHistoryServerProbe {
public:
    THistoryServerCheck Check(const THistoryServerSettings& AServer) override
    {
        asked.push_back(AServer);
        passwords.push_back(RememberedHistoryServerPassword(AServer));
        if (answers.empty())
            return {};
        const THistoryServerCheck answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<THistoryServerCheck> answers;
    std::vector<THistoryServerSettings> asked;
    QStringList passwords; // remembered for the login at each check
};

class FakePasswordPrompt final : public IPasswordPrompt {
public:
    std::optional<QString> AskPassword(const QString& ACaption, const QString& AText) override
    {
        asked += ACaption + QStringLiteral(": ") + AText;
        if (answers.empty())
            return std::nullopt;
        const std::optional<QString> answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<std::optional<QString>> answers;
    QStringList asked;
};

// The three parts of the History page with nothing scripted.
struct FakeHistoryPage {
    FakeOpenFilesDialog caFiles;
    FakeHistoryServerProbe probe;
    FakePasswordPrompt password;
    THistoryPageParts parts() { return {caFiles, probe, password}; }
};

} // namespace qlx::studio::test
