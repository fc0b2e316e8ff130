#pragma once
// The resident memory of the benchmark's own process, for the growth a
// workload leaves (Linux: /proc/self/statm).

#include <QFile>
#include <QList>
#include <unistd.h>

namespace qlx::bench {

inline double ResidentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

} // namespace qlx::bench
