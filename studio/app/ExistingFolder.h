#pragma once
// Folders that may not exist yet (a logging folder before the first log, a
// folder since removed): what a file dialog or the file manager is shown.

#include <QString>

namespace qlx::studio {

// The folder itself when it exists, else the nearest one above it; empty
// when none does (an empty or relative path that leads nowhere).
QString NearestExistingFolder(const QString& AFolder);

// Where a file dialog opens: at AFolder when it exists, else at AFallback
// when that does, else at the nearest folder above either that exists;
// never at the folder the program happened to be started from.
QString DialogStartFolder(const QString& AFolder, const QString& AFallback);

} // namespace qlx::studio
