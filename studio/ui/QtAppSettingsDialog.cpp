#include "studio/ui/QtAppSettingsDialog.h"

#include "studio/app/UAppSettingsForm.h"
#include "studio/ui/AppSettingsDialog.h"
#include "studio/ui/DesktopFileManager.h"
#include "studio/ui/QtFileDialogs.h"

namespace qlx::studio {

void QtAppSettingsDialog::ShowModal(TQLXStudioSettings& AQLXStudioSettings, const QString& AAppSettingsFolder)
{
    QtFolderPicker picker;
    DesktopFileManager fileManager;
    TAppSettingsForm form(AQLXStudioSettings, AAppSettingsFolder, picker, fileManager);
    AppSettingsDialog dialog(form, FOwner);
    picker.SetParent(&dialog);
    dialog.exec();
}

} // namespace qlx::studio
