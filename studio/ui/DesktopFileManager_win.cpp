/*
 * Starts explorer.exe with the folder as its command-line argument, in a normally shown window.
 */
#include "studio/ui/DesktopFileManager.h"

#include <QDir>
#include <windows.h>
#include <shellapi.h>

namespace qlx::studio {

void DesktopFileManager::ShowFolder(const QString& AFolder)
{
    // Explorer is given backslashes, and a wide string for the W call.
    const std::wstring folder = QDir::toNativeSeparators(AFolder).toStdWString();
    ShellExecuteW(nullptr, L"open", L"explorer.exe", folder.c_str(), nullptr, SW_SHOWNORMAL);
}

} // namespace qlx::studio
