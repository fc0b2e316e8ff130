#include "driver/link/DeviceAccess.h"

#include <QtGlobal>

namespace qlx::driver {

// A port that Windows refuses is one that another program holds: the
// driver's own message for an unavailable port tells that already.
bool deviceAccessDenied(const QString&)
{
    return false;
}

QString serialDeviceFile(const QString& deviceName)
{
    return deviceName;
}

QString currentUserName()
{
    return qEnvironmentVariable("USERNAME");
}

} // namespace qlx::driver
