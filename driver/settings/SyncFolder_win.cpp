#include "driver/settings/SyncFolder.h"

#include <windows.h>

namespace qlx::driver {

// A folder handle opened for writing with backup semantics can be flushed,
// which commits the rename's change to the folder.
bool syncFolder(const QString& folder)
{
    const HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t*>(folder.utf16()), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const bool synced = FlushFileBuffers(handle) != 0;
    CloseHandle(handle);
    return synced;
}

} // namespace qlx::driver
