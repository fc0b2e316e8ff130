#pragma once
// The folder picker and the file manager for logic tests: the picker
// answers from a script and remembers what it was asked; the file manager
// records the folders it was to show.

#include "studio/app/IFileDialogs.h"
#include "studio/app/IFileManager.h"

#include <QStringList>
#include <deque>

namespace qlx::studio::test {

class FakeFolderPicker final : public IFolderPicker {
public:
    struct Request {
        QString title;
        QString startFolder;
        QString okButtonLabel;
    };

    // The next pick returns the folder; none (the default) is a cancel.
    void scriptAnswer(std::optional<QString> AFolder) { answers.push_back(std::move(AFolder)); }

    std::optional<QString> PickFolder(const QString& ATitle, const QString& AStartFolder,
                                      const QString& AOkButtonLabel) override
    {
        requests.push_back({ATitle, AStartFolder, AOkButtonLabel});
        if (answers.empty())
            return std::nullopt;
        std::optional<QString> answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<std::optional<QString>> answers;
    std::vector<Request> requests;
};

class FakeFileManager final : public IFileManager {
public:
    void ShowFolder(const QString& AFolder) override { shown << AFolder; }
    QStringList shown;
};

} // namespace qlx::studio::test
