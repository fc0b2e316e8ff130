/*
 * Builds a settings form over Qt seams and runs it in a fresh modal dialog; every seam is a local
 * that lives only for this one showing.
 */
#include "studio/ui/QtAppSettingsDialog.h"

#include "studio/app/UAppSettingsForm.h"
#include "studio/ui/AppSettingsDialog.h"
#include "studio/app/HistoryServerProbe.h"
#include "studio/ui/DesktopFileManager.h"
#include "studio/ui/QtFileDialogs.h"
#include "studio/ui/QtPasswordPrompt.h"
#include "studio/ui/QtProgressDisplay.h"

namespace qlx::studio {

void QtAppSettingsDialog::ShowModal(TQLXStudioSettings& AQLXStudioSettings, const QString& AAppSettingsFolder)
{
    QtFolderPicker picker;
    DesktopFileManager fileManager;
    QtOpenFilesDialog caFileDialog;
    QtProgressDisplay progress;
    THistoryServerProbe probe(progress);
    ui::QtPasswordPrompt password;
    TAppSettingsForm form(AQLXStudioSettings, AAppSettingsFolder, picker, fileManager, {caFileDialog, probe, password});
    AppSettingsDialog dialog(form, FOwner);
    // The seams are made before the dialog exists, so they get it as their parent afterwards;
    // without this they would open over no window.
    picker.SetParent(&dialog);
    caFileDialog.SetParent(&dialog);
    progress.SetParent(&dialog);
    password.SetParent(&dialog);
    dialog.exec();
}

} // namespace qlx::studio
