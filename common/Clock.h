#pragma once
// The local time as a seam: programs pass SystemClock, tests a fixed or
// stepped clock, so time windows and time-stamped names are checked without
// waiting.

#include <QDateTime>
#include <functional>

namespace qlx {

using TClock = std::function<QDateTime()>;

inline QDateTime SystemNow()
{
    return QDateTime::currentDateTime();
}

inline const TClock SystemClock = SystemNow;

} // namespace qlx
