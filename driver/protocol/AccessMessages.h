#pragma once
// The messages that tell a user why the instrument cannot be reached when
// the device is there but the system refuses it to this user, and the fix.
// They come after the driver's own message for the same event, if it has one.

#include <QString>

namespace qlx::driver {

// A serial port this user may not open: names the group "dialout".
void showSerialAccessDenied(const QString& portName, const QString& userName);

// The instrument on USB that this user may not open: names the udev rule.
void showUsbAccessDenied(const QString& deviceFile);

} // namespace qlx::driver
