#pragma once
// The series report and the opening of a stored series as the main window
// calls them.

#include "studio/app/SeriesReport.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace qlx::studio {

// The curves of a stored series, in file-name order, and where they came from.
struct TOpenedSeries {
    std::vector<TDataPoints> Curves;
    QString Source; // the folder, or how many logs were chosen in which folder
    QString Folder; // the folder of the logs
};

class IMainFormSeriesFiles {
public:
    virtual ~IMainFormSeriesFiles() = default;
    // Makes the content of a report made at the given time.
    using TReportContentMaker = std::function<TSeriesReportContent(const QDateTime& ACreatedAt)>;
    // Asks for a file name and writes the report, made once the user has
    // answered, to it. A failure is reported.
    virtual void ReportSeries(const TReportContentMaker& AMakeContent, const QString& AStartFolder) = 0;
    // Asks for a folder of experiment logs, or for log files, and reads
    // them. Logs that cannot be read are named in one message. None when
    // the user cancelled or no log could be read.
    virtual std::optional<TOpenedSeries> OpenSeriesFolder(const QString& AStartFolder) = 0;
    virtual std::optional<TOpenedSeries> OpenSeriesFiles(const QString& AStartFolder) = 0;
    // Hands the curves of an opened series to ATake one by one, in order, on
    // this thread (they are evaluated and drawn into the window), with the
    // progress shown and the window answering. False when the user stopped
    // it; the curves taken so far are then to be dropped.
    using TCurveTaker = std::function<void(TDataPoints ACurve)>;
    virtual bool TakeSeries(std::vector<TDataPoints> ACurves, const TCurveTaker& ATake) = 0;
};

} // namespace qlx::studio
