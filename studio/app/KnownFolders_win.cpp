/*
 * Maps the workbench's known folders on Windows by asking the shell for each folder's path,
 * converted to "/" separators.
 */
#include "studio/app/KnownFolders.h"

#include <QDir>
#include <shlobj.h>

namespace qlx::studio {
namespace {

QString KnownFolder(REFKNOWNFOLDERID AId)
{
    PWSTR path = nullptr;
    QString folder;
    // On failure the folder stays empty, as the header allows for a folder the platform cannot
    // name.
    if (SUCCEEDED(SHGetKnownFolderPath(AId, 0, nullptr, &path)))
        folder = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    // Runs on failure too, and freeing a null pointer does nothing.
    CoTaskMemFree(path);
    return folder;
}

} // namespace

TKnownFolders PlatformKnownFolders()
{
    return {KnownFolder(FOLDERID_ProgramData), KnownFolder(FOLDERID_PublicDocuments), KnownFolder(FOLDERID_Documents)};
}

} // namespace qlx::studio
