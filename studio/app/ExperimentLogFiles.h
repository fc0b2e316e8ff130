#pragma once
// The names and the writing of experiment log files: the folder of a
// series, the name of each log, and a log that never replaces another.

#include <QDateTime>
#include <QStringList>
#include <cstdint>

namespace qlx::studio {

// The log folder of a new series, ending with "/": ALoggingDirectory itself
// for sboOff; for sboDeliveryCode a folder per delivery code with a folder per
// time code (its ":" removed) in it; for every other option a folder named
// by ANow ("yyyyMMdd-HHmmss"). Outside sboOff every control character and
// " < > | of the whole path becomes "_"; so does every "/" and "\" inside a
// code, and a code that is "." or "..", so that a code never leads
// elsewhere; a code too long for a folder name is shortened
// (ShortenedFileNamePart).
QString BatchLoggingDirectory(const QString& ALoggingDirectory, std::int32_t ASplitBatchesOption,
                              const QString& ADeliveryCode, const QString& ATimeCode, const QDateTime& ANow);

// ACurrentLoggingDirectory + "yyyyMMdd-HHmmss-" + the configuration's name
// with the characters file names cannot hold made "_" + ".log"; a name too
// long for a file name (with room for "-9999") is
// shortened (ShortenedFileNamePart).
QString ExperimentLogFileName(const QString& ACurrentLoggingDirectory, const QDateTime& AWrittenAt,
                              const QString& AConfigurationName);

// Writes the lines (UTF-8, each ended by CR LF) under AFileName, or, when
// that name is taken, under the first free one of "<name>-2.log",
// "<name>-3.log", ...; never replaces a file and never leaves a
// half-written one. Returns the name written; fails with EQLXError.
QString WriteExperimentLog(const QString& AFileName, const QStringList& ALines);

} // namespace qlx::studio
