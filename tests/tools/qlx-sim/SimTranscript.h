#pragma once
// What tests read from and write for a running qlx-sim: the bytes the PC
// sent, from its transcript, and the driver's configuration record naming
// its terminal, written as an integrator's tool writes it.

#include <QByteArray>
#include <QString>

namespace qlx::test {

// The transcript's lines read "<seconds> in  <bytes>" for what came from the PC.
QByteArray bytesFromPc(const QString& transcriptPath);

// The 1080-byte record: version 3 at byte 12, the port name from byte 478.
bool writeDriverRecord(const QString& recordPath, const QString& port);

} // namespace qlx::test
