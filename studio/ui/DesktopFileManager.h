#pragma once
// Shows a folder in the desktop's file manager: the desktop's handler for
// folders on Linux, the Windows explorer on Windows.

#include "studio/app/IFileManager.h"

namespace qlx::studio {

class DesktopFileManager final : public IFileManager {
public:
    void ShowFolder(const QString& AFolder) override;
};

} // namespace qlx::studio
