#pragma once
// INI files on disk: read with checks that keep a stray folder, pipe, huge
// or binary file from stalling or crashing the workbench, written so that a
// crash or a full disk never leaves a half-written file in place.

#include "studio/app/IniDocument.h"

#include <QString>

namespace qlx::studio {

// Far above any real settings file, small enough to cost no time.
constexpr qint64 MaxIniFileSize = 1 << 20;

// A missing file is an empty document. Throws EQLXError for a path that is
// not a regular file (a folder, a pipe, a device) or cannot be read, and
// EIniNotText for a file larger than MaxIniFileSize or not text.
IniDocument ReadIniFile(const QString& AFilename);

// Writes a temporary file beside the target and renames it into place.
// Throws EQLXError, the old file untouched, when anything fails.
void WriteIniFile(const QString& AFilename, const IniDocument& ADocument);

// Renames a file that cannot be read as INI text to
// "<name>.unreadable-<date>-<time>" beside it, so that a new file can take
// its place without losing it. Throws EQLXError when the rename fails.
QString KeepUnreadableFileAside(const QString& AFilename);

} // namespace qlx::studio
