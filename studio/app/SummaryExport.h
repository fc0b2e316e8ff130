#pragma once
// The summary export: the force curves of a series side by side in one
// tab-separated text file.

#include "studio/app/MainFormLogging.h"

#include <QStringList>

namespace qlx::studio {

// "Deflection /mm" and "Force (#k) /kg" for every measurement k, then one
// line per point of the first measurement: its deflection ("%0.2f") and the
// force ("%0.3f") of that point of every measurement, TAB-separated, with the
// user's decimal separator. A measurement without that point gets an empty
// cell.
QStringList SummaryLines(const TQLXMeasurementSeries& ASeries);

// The chosen name with ".csv" appended when its file name has no extension.
QString SummaryFileName(const QString& AChosenFileName);

// Writes the lines (UTF-8, CR LF) replacing the file atomically: a failure
// leaves the old file. Fails with EQLXError.
void WriteSummaryFile(const QString& AFileName, const QStringList& ALines);

} // namespace qlx::studio
