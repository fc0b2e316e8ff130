#include "driver/protocol/AccessMessages.h"

#include "common/MessageSeam.h"

namespace qlx::driver {

void showSerialAccessDenied(const QString& portName, const QString& userName)
{
    showMessage(QStringLiteral("Serial port access denied"),
                QStringLiteral("This user (%1) may not open the serial port %2.\n"
                               "Add the user to the group \"dialout\" (as administrator: adduser %1 dialout),\n"
                               "then log out and log in again.")
                    .arg(userName, portName));
}

void showUsbAccessDenied(const QString& deviceFile)
{
    showMessage(QStringLiteral("USB access denied"),
                QStringLiteral("The QLX is connected to USB, but this user may not open it (%1).\n"
                               "Install the QLX driver's udev rule 70-qlx-firmness-tester.rules\n"
                               "(package libqlx-dll1), then unplug the QLX and plug it in again.")
                    .arg(deviceFile));
}

} // namespace qlx::driver
