#pragma once
// Names that become file or folder names kept within what the file systems
// take, so that a long configuration name or delivery code never makes a
// log, a folder or a configuration file impossible to write.

#include <QString>

namespace qlx::studio {

// The longest file or folder name (one path component) in bytes of its
// UTF-8 form: NAME_MAX on Linux.
constexpr int MaxFileNameBytes = 255;

// The hash that marks a shortened name: "~" and 8 hexadecimal digits.
constexpr int ShortenedMarkBytes = 9;

// AName unchanged when it and AReservedBytes of what goes around it in the
// file name fit MaxFileNameBytes. Else its beginning, cut between two
// characters, followed by "~" and the first 8 hexadecimal digits of the
// SHA-1 of the whole name, so the name stays readable and two long names
// that differ only at their ends still give two file names.
QString ShortenedFileNamePart(const QString& AName, int AReservedBytes);

} // namespace qlx::studio
