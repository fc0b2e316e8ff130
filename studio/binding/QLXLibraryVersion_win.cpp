/*
 * Finds the DLL that holds the given function by its address, reads the fixed file-version block
 * of that file's version resource, and formats it as four dot-separated numbers; any failed step
 * returns an empty string.
 */
#include "studio/binding/QLXLibraryVersion.h"

#include <vector>
#include <windows.h>

namespace qlx::studio {

// The file version in the version resource of the module that holds the
// function, as four numbers.
QString LibraryFileVersion(QFunctionPointer AFunctionInLibrary)
{
    HMODULE module = nullptr;
    // The unchanged-refcount flag looks the module up without taking a reference, so no handle
    // needs freeing afterwards.
    if (!AFunctionInLibrary
        || !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                               reinterpret_cast<LPCWSTR>(AFunctionInLibrary), &module))
        return {};
    wchar_t path[MAX_PATH];
    if (GetModuleFileNameW(module, path, MAX_PATH) == 0)
        return {};
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
    if (size == 0)
        return {};
    std::vector<char> data(size);
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (!GetFileVersionInfoW(path, 0, size, data.data())
        || !VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &length) || !info)
        return {};
    // Each 32-bit half holds two 16-bit parts, high word first; e.g. MS 0x000B0008 with LS
    // 0x00120000 gives 11.8.18.0.
    return QStringLiteral("%1.%2.%3.%4")
        .arg(HIWORD(info->dwFileVersionMS))
        .arg(LOWORD(info->dwFileVersionMS))
        .arg(HIWORD(info->dwFileVersionLS))
        .arg(LOWORD(info->dwFileVersionLS));
}

} // namespace qlx::studio
