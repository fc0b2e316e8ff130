/*
 * Opens the folder as a file URL with the desktop's default handler for folders.
 */
#include "studio/ui/DesktopFileManager.h"

#include <QDesktopServices>
#include <QUrl>

namespace qlx::studio {

void DesktopFileManager::ShowFolder(const QString& AFolder)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(AFolder));
}

} // namespace qlx::studio
