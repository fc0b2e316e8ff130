#pragma once
// The printable report of a series as a PDF file: A4 portrait, vector
// graphics, a header, the summary chart, the results of every fruit and the
// statistics, page numbers; rows are never split across pages.

#include "studio/app/SeriesReport.h"

namespace qlx::studio {

// Writes the report atomically: a failure or a stop leaves an existing file
// as it was. Fails with EQLXError ("Cannot write file "<name>": <reason>");
// false when stopped through AProgress.
bool WriteSeriesReportPdf(const QString& AFileName, const TSeriesReportContent& AContent,
                          const TReportProgress& AProgress = [](int, int) { return true; });

class TPdfSeriesReportWriter final : public ISeriesReportWriter {
public:
    bool WriteSeriesReport(const QString& AFileName, const TSeriesReportContent& AContent,
                           const TReportProgress& AProgress) override
    {
        return WriteSeriesReportPdf(AFileName, AContent, AProgress);
    }
};

} // namespace qlx::studio
