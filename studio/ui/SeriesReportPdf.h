#pragma once
// The printable report of a series as a PDF file: A4 portrait, vector
// graphics, a header, the summary chart, the results of every fruit and the
// statistics, page numbers; rows are never split across pages.

#include "studio/app/SeriesReport.h"

namespace qlx::studio {

// Writes the report atomically: a failure leaves an existing file as it
// was. Fails with EQLXError ("Cannot write file "<name>": <reason>").
void WriteSeriesReportPdf(const QString& AFileName, const TSeriesReportContent& AContent);

class TPdfSeriesReportWriter final : public ISeriesReportWriter {
public:
    void WriteSeriesReport(const QString& AFileName, const TSeriesReportContent& AContent) override
    {
        WriteSeriesReportPdf(AFileName, AContent);
    }
};

} // namespace qlx::studio
