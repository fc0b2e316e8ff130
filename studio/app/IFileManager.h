#pragma once
// Shows a folder in the desktop's file manager. The platform's way lives in
// studio/ui/DesktopFileManager_*.cpp; logic tests record the calls.

#include <QString>

namespace qlx::studio {

class IFileManager {
public:
    virtual ~IFileManager() = default;
    virtual void ShowFolder(const QString& AFolder) = 0;
};

} // namespace qlx::studio
