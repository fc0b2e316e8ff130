/*
 * Reads back from a qlx-sim transcript the bytes marked as input from the PC, and writes the
 * fixed-size driver record that names the terminal.
 */
#include "tests/tools/qlx-sim/SimTranscript.h"

#include <QFile>

namespace qlx::test {

QByteArray bytesFromPc(const QString& transcriptPath)
{
    QFile file(transcriptPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray received;
    while (!file.atEnd()) {
        // chopped(1) drops each line's line feed; the text after " in  " is joined with nothing
        // between lines, and an unreadable file gives an empty array.
        const QByteArray line = file.readLine().chopped(1);
        const qsizetype at = line.indexOf(" in  ");
        if (at >= 0)
            received += line.mid(at + 5);
    }
    return received;
}

bool writeDriverRecord(const QString& recordPath, const QString& port)
{
    // All bytes start as zero; only byte 12 and the name's own bytes are set.
    QByteArray record(1080, '\0');
    record[12] = 3;
    const QByteArray name = port.toLocal8Bit();
    record.replace(478, name.size(), name);
    QFile file(recordPath);
    return file.open(QIODevice::WriteOnly) && file.write(record) == record.size();
}

} // namespace qlx::test
