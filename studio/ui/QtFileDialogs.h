#pragma once
// The file dialog seam on Qt's file dialogs, modal over a parent window.
// Paths come back with "/" as the separator, as the workbench keeps them.

#include "studio/app/IFileDialogs.h"

#include <QPointer>
#include <QWidget>

namespace qlx::studio {

class QtFolderPicker final : public IFolderPicker {
public:
    explicit QtFolderPicker(QWidget* AParent = nullptr) : FParent(AParent) {}
    // The window the picker opens over, when it exists after the picker.
    void SetParent(QWidget* AParent) { FParent = AParent; }
    std::optional<QString> PickFolder(const QString& ATitle, const QString& AStartFolder,
                                      const QString& AOkButtonLabel = {}) override;

private:
    QPointer<QWidget> FParent;
};

class QtSaveFileDialog final : public ISaveFileDialog {
public:
    explicit QtSaveFileDialog(QWidget* AParent = nullptr) : FParent(AParent) {}
    std::optional<QString> PickSaveFileName(const QString& ATitle, const QString& ADefaultFileName,
                                            const QString& AFilter, const QString& AStartFolder) override;

private:
    QPointer<QWidget> FParent;
};

} // namespace qlx::studio
