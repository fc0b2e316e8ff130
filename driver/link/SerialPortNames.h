#pragma once
#include <QString>
#include <QStringList>

namespace qlx::driver {

// The ports offered to the user: the system's serial ports, then the device
// paths listed in QLX_SERIAL_PORTS (separated by ":"), read afresh on each call.
QStringList listSerialPorts(const QStringList& systemPorts);

// The name under which the serial library opens a listed port
// (the device-namespace prefix on Windows, the name itself elsewhere).
QString serialDeviceName(const QString& portName);

// Whether the name still means the same port after its device went away, so
// that a lost instrument may be looked for under it. A pseudo-terminal's own
// name (/dev/pts/N) does not: its number goes to the next program that opens
// one. Names of real ports and links to a device (/dev/serial/by-id/...,
// a virtual instrument's link path) do.
bool nameOutlivesDevice(const QString& portName);

} // namespace qlx::driver
