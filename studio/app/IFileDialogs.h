#pragma once
// The file dialogs the workbench's logic asks the user through: a folder
// picker and a save-file dialog. The windows hand in the Qt dialogs
// (studio/ui/QtFileDialogs.h); logic tests hand in fakes that answer.

#include <QString>
#include <optional>

namespace qlx::studio {

class IFolderPicker {
public:
    virtual ~IFolderPicker() = default;
    // Lets the user choose an existing folder, starting at AStartFolder; an
    // empty AOkButtonLabel keeps the dialog's own. None when cancelled.
    virtual std::optional<QString> PickFolder(const QString& ATitle, const QString& AStartFolder,
                                              const QString& AOkButtonLabel = {}) = 0;
};

class ISaveFileDialog {
public:
    virtual ~ISaveFileDialog() = default;
    // Lets the user name a file to write; an existing file is confirmed
    // before it is chosen. AFilter holds name filters separated by ";;",
    // each like "CSV files (*.csv)". None when cancelled.
    virtual std::optional<QString> PickSaveFileName(const QString& ATitle, const QString& ADefaultFileName,
                                                    const QString& AFilter, const QString& AStartFolder) = 0;
};

} // namespace qlx::studio
