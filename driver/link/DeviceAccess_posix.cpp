#include "driver/link/DeviceAccess.h"

#include <cerrno>
#include <pwd.h>
#include <unistd.h>

namespace qlx::driver {

bool deviceAccessDenied(const QString& devicePath)
{
    if (devicePath.isEmpty())
        return false;
    // access() checks the real user and groups: those of the user who runs
    // the driver. A missing file is no refusal.
    const QByteArray path = devicePath.toLocal8Bit();
    return ::access(path.constData(), R_OK | W_OK) != 0 && errno == EACCES;
}

QString serialDeviceFile(const QString& deviceName)
{
    return deviceName.startsWith(u'/') ? deviceName : QStringLiteral("/dev/") + deviceName;
}

QString currentUserName()
{
    if (const passwd* entry = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return QString::number(::geteuid());
}

} // namespace qlx::driver
