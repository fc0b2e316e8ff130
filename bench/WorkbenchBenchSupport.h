#pragma once
// What the benchmarks that time the workbench against qlx-sim share: the
// machine's monotonic clock (the one qlx-sim's transcript is tied to), the
// time of a transcript line, percentiles, and a private home.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <vector>

namespace qlx::bench {

inline double NowNs()
{
    return double(std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count());
}

// The moment of one transcript line on NowNs's clock. The first line ties
// the transcript's 0 to that clock; it sets AEpochNs.
inline double TranscriptLineNs(const QByteArray& ALine, double& AEpochNs)
{
    const qsizetype clock = ALine.indexOf("monotonic clock at 0: ");
    if (clock >= 0)
        AEpochNs = ALine.mid(clock + 22).split(' ').front().toDouble();
    // The seconds stand right-aligned in 12 places.
    return AEpochNs + ALine.trimmed().split(' ').front().toDouble() * 1e9;
}

inline double Percentile(std::vector<double> AValues, double AP)
{
    if (AValues.empty())
        return 0;
    std::sort(AValues.begin(), AValues.end());
    return AValues[std::min(AValues.size() - 1, std::size_t(AP * double(AValues.size() - 1) + 0.5))];
}

// The driver's record and message log go to AHome, never to a real home;
// the windows are drawn offscreen unless a platform was chosen.
inline void UsePrivateHome(const QString& AHome)
{
    qputenv("HOME", AHome.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (AHome + "/.config").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", AHome.toLocal8Bit());
    qputenv("QLX_MESSAGE_LOG", (AHome + "/messages.jsonl").toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace qlx::bench
