#pragma once
// The file dialogs, the progress display and the file manager for logic
// tests: the folder picker answers from a script, the save and open dialogs
// from a field, and all remember what they were asked; the progress records
// its steps; the file manager records the folders it was to show.

#include "studio/app/IFileDialogs.h"
#include "studio/app/IFileManager.h"
#include "studio/app/IProgressDisplay.h"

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
        const std::optional<QString> answer = std::move(answers.front());
        answers.pop_front();
        return answer;
    }

    std::deque<std::optional<QString>> answers;
    std::vector<Request> requests;
};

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

// Answers the dialog that opens files from a field and remembers the questions.
class FakeOpenFilesDialog final : public IOpenFilesDialog {
public:
    std::optional<QStringList> PickOpenFileNames(const QString& ATitle, const QString& AFilter,
                                                 const QString& AStartFolder) override
    {
        asked += QStringList{ATitle, AFilter, AStartFolder};
        return answer;
    }
    std::optional<QStringList> answer;
    QStringList asked;
};

// Records each step of a long operation; stops it after stopAfter steps.
class FakeProgress final : public IProgressDisplay {
public:
    bool ShowProgress(const QString& ATitle, int ADone, int ATotal) override
    {
        steps += QStringLiteral("%1 %2/%3").arg(ATitle).arg(ADone).arg(ATotal);
        return ADone < stopAfter;
    }
    void HideProgress() override { steps += QStringLiteral("hidden"); }
    int stopAfter = 1 << 30;
    QStringList steps;
};

class FakeFileManager final : public IFileManager {
public:
    void ShowFolder(const QString& AFolder) override { shown << AFolder; }
    QStringList shown;
};

} // namespace qlx::studio::test
