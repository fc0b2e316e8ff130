#pragma once
// Why a device that is there cannot be opened: this user is refused it. On
// Linux the device file's mode and group keep the user out (a serial port
// belongs to the group "dialout", a HID device is opened only through a udev
// rule); Windows has no such refusal to tell apart from a port in use.

#include <QString>

namespace qlx::driver {

// True when the device file exists and this user may not read and write it.
bool deviceAccessDenied(const QString& devicePath);

// The device file behind a serial port name ("ttyUSB0" is /dev/ttyUSB0, a
// path stays as it is).
QString serialDeviceFile(const QString& deviceName);

// The login name of this process's user, for a message that names the fix.
QString currentUserName();

} // namespace qlx::driver
