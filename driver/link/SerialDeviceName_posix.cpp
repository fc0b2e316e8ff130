#include "driver/link/SerialPortNames.h"

namespace qlx::driver {

// QSerialPort opens "ttyS0" as /dev/ttyS0 and takes a full path as it is.
QString serialDeviceName(const QString& portName)
{
    return portName;
}

bool nameOutlivesDevice(const QString& portName)
{
    return !portName.startsWith(QStringLiteral("/dev/pts/"));
}

} // namespace qlx::driver
