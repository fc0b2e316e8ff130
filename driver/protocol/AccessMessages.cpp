/*
 * Builds the two access-denied message boxes through showMessage, filling the user name, port name
 * or device file into fixed English text.
 */
#include "driver/protocol/AccessMessages.h"

#include "common/MessageSeam.h"

// Short lines: a message box breaks longer ones at its own width.

namespace qlx::driver {

// userName fills both %1 places, so the group command names the same user as the first line;
// portName fills %2.
void showSerialAccessDenied(const QString& portName, const QString& userName)
{
    // The two-argument arg replaces %1 and %2 in one pass, so a percent sign inside either name is
    // not taken as a further placeholder.
    showMessage(QStringLiteral("Serial port access denied"),
                QStringLiteral("This user (%1) may not open\n"
                               "the serial port %2.\n"
                               "Add the user to the group \"dialout\"\n"
                               "(as administrator: adduser %1 dialout),\n"
                               "then log out and log in again.")
                    .arg(userName, portName));
}

void showUsbAccessDenied(const QString& deviceFile)
{
    // The device file is the only placeholder here; the text names the package and the rule file
    // to install.
    showMessage(QStringLiteral("USB access denied"),
                QStringLiteral("The QLX is connected to USB,\n"
                               "but this user may not open it (%1).\n"
                               "Install the package libqlx-dll1: its udev rule\n"
                               "70-qlx-firmness-tester.rules gives the user\n"
                               "at the desk access. Then unplug the QLX\n"
                               "and plug it in again.")
                    .arg(deviceFile));
}

} // namespace qlx::driver
