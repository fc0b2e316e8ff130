#pragma once
// What the fuzz targets that go through files share: a working folder and a
// check whose failure is a finding.

#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>

namespace qlx::test {

// In memory where the system offers it: every accepted input is written
// back, and a disk would make each write wait for its sync.
inline const QTemporaryDir& fuzzWorkDir()
{
    static const QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                       ? QStringLiteral("/dev/shm/qlx-fuzz-XXXXXX")
                                       : QDir::tempPath() + QStringLiteral("/qlx-fuzz-XXXXXX"));
    return dir;
}

inline void expect(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace qlx::test
