#pragma once
// What the printable report of a series holds, as plain texts and curves, so
// that the page renderer needs no model: a header, the curves of the summary
// chart, one row of results per fruit and the statistics table.

#include "studio/app/MainFormLogging.h"
#include "studio/model/QLXTypes.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace qlx::studio {

class TQLXMeasurementConfiguration;

struct TSeriesReportContent {
    QString Title;
    // Label and text of each header line, in order.
    std::vector<std::pair<QString, QString>> Header;
    // The summary chart: curve k is drawn as "#k". Shared with the
    // measurements, so a long series is not held twice.
    std::vector<TDataPointsRef> Curves;
    QString DeflectionAxisTitle;
    QString ForceAxisTitle;
    // One row per fruit: its number and the text of every result value.
    QStringList ResultHeadings;
    std::vector<QStringList> ResultRows;
    QStringList StatisticsHeadings;
    std::vector<QStringList> StatisticsRows;
};

// What the report says about where the series came from.
struct TSeriesReportOrigin {
    QDateTime CreatedAt;
    std::optional<TLumoraParameters> LumoraParameters; // delivery and time codes, when given
    QString StoredSeriesSource;                  // the logs it was read from; empty for a measured series
};

// The header lines are the date and time of the report ("yyyy-MM-dd
// HH:mm:ss"), the configuration's name, its comment (when not blank), the
// resolution, the delivery and time codes (each when not empty), where a
// stored series was read from, and the number of fruits. Numbers use the
// user's decimal separator.
TSeriesReportContent SeriesReportContent(const TQLXMeasurementSeries& ASeries,
                                         const TQLXMeasurementConfiguration& AConfiguration,
                                         const TSeriesReportOrigin& AOrigin);

// Hears how many of the report's pages are done, also now and then while a
// long page is drawn; false stops the writing.
using TReportProgress = std::function<bool(int ADone, int ATotal)>;

// Writes the report of a series as a file; fails with EQLXError. False when
// stopped through AProgress: no file is left then.
class ISeriesReportWriter {
public:
    virtual ~ISeriesReportWriter() = default;
    virtual bool WriteSeriesReport(const QString& AFileName, const TSeriesReportContent& AContent,
                                   const TReportProgress& AProgress) = 0;
};

} // namespace qlx::studio
