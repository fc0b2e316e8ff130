#pragma once
// The summary export: the force curves of a series side by side in one
// tab-separated text file.

#include "studio/app/MainFormLogging.h"

#include <QStringList>
#include <functional>

namespace qlx::studio {

// "Deflection /mm" and "Force (#k) /kg" for every measurement k, then one
// line per point of the first measurement: its deflection ("%0.2f") and the
// force ("%0.3f") of that point of every measurement, TAB-separated, with the
// user's decimal separator. A measurement without that point gets an empty
// cell.
QStringList SummaryLines(const TQLXMeasurementSeries& ASeries);
// The same lines one at a time, so that a long series is written without
// holding its whole text: how many there are, and line AIndex (0: the heading).
qsizetype SummaryLineCount(const TQLXMeasurementSeries& ASeries);
QString SummaryLine(const TQLXMeasurementSeries& ASeries, qsizetype AIndex);

// The chosen name with ".csv" appended when its file name has no extension.
QString SummaryFileName(const QString& AChosenFileName);

// Writes the lines (UTF-8, CR LF) replacing the file atomically: a failure
// leaves the old file. Fails with EQLXError.
void WriteSummaryFile(const QString& AFileName, const QStringList& ALines);
// The same for ALineCount lines made one at a time by ALine. AGoOn hears how
// many lines are written now and then and may stop the writing: the old file
// then stays and the result is false.
bool WriteSummaryFile(const QString& AFileName, qsizetype ALineCount,
                      const std::function<QString(qsizetype)>& ALine,
                      const std::function<bool(qsizetype)>& AGoOn);

} // namespace qlx::studio
