/*
 * Implements the folder picker and save dialog seams with a QFileDialog built for each call. Both
 * give back the first selected path, or nothing when the user cancels.
 */
#include "studio/ui/QtFileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace qlx::studio {
namespace {

std::optional<QString> chosenFile(QFileDialog& dialog)
{
    // A cancelled dialog gives no path, and so does an accepted dialog that has nothing selected.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.first();
}

} // namespace

std::optional<QString> QtFolderPicker::PickFolder(const QString& ATitle, const QString& AStartFolder,
                                                  const QString& AOkButtonLabel)
{
    QFileDialog dialog(FParent, ATitle, AStartFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // An empty label keeps Qt's own text on the accept button.
    if (!AOkButtonLabel.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, AOkButtonLabel);
    return chosenFile(dialog);
}

std::optional<QString> QtSaveFileDialog::PickSaveFileName(const QString& ATitle, const QString& ADefaultFileName,
                                                          const QString& AFilter, const QString& AStartFolder)
{
    QFileDialog dialog(FParent, ATitle, AStartFolder, AFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The default name's suffix becomes the default suffix, so with "report.pdf" a typed "summary"
    // is saved as "summary.pdf".
    dialog.setDefaultSuffix(QFileInfo(ADefaultFileName).suffix());
    dialog.selectFile(ADefaultFileName);
    return chosenFile(dialog);
}

} // namespace qlx::studio
