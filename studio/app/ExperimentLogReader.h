#pragma once
// Reads experiment logs back into curves: the protocol text the workbench
// writes, with either decimal separator, so that a stored series can be
// evaluated again.

#include "studio/model/QLXTypes.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace qlx::studio {

// The curve of one log's text: the header line "Deflection [mm]; Force [kg]",
// one "<deflection>; <force>" line per point, an empty line and "Evaluation
// results" (what follows is not read: the series is evaluated anew). A log
// of a measurement without points ("Measurement contains no data") is an
// empty curve. Lines may end with CR LF or LF; a UTF-8 byte order mark is
// skipped. Fails with EQLXError whose text is the reason.
TDataPoints ParseExperimentLog(QByteArrayView AContent);

// A result value of a log's "Evaluation results" as a number with its count
// of decimals: "-"? digits, then "." or "," and digits, blanks around it
// allowed. "-" (a slope without a line), an empty text or anything else is
// no number.
struct TLogValue {
    double Number = 0.0;
    int Decimals = 0;
};
std::optional<TLogValue> ParseLogValue(const QString& AText);

// Reads the file (a regular file of at most MaxExperimentLogSize bytes) and
// parses it; fails with EQLXError whose text is the reason.
constexpr qint64 MaxExperimentLogSize = 16 * 1024 * 1024;
TDataPoints ReadExperimentLog(const QString& AFileName);

// Sorts log files by their file names as the workbench gives them: without
// ".log", runs of digits by their value, everything else character by
// character; so "x.log" comes before "x-2.log", and "x-2.log" before
// "x-10.log".
void SortByLogFileName(QStringList& AFileNames);

// The "*.log" files of a folder (no subfolders, no hidden files), sorted.
QStringList ExperimentLogsInFolder(const QString& AFolder);

// A series read back: the curves of the logs that could be read, in the
// order given, and one line "<file name>: <reason>" per log that could not.
struct TStoredSeries {
    std::vector<TDataPoints> Curves;
    QStringList Failures;
};

// Called after each log with the number done and the total; false stops
// the reading (the result then holds nothing).
using TReadProgress = std::function<bool(int ADone, int ATotal)>;

std::optional<TStoredSeries> ReadExperimentLogs(const QStringList& AFileNames, const TReadProgress& AProgress = {});

} // namespace qlx::studio
