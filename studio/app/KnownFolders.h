#pragma once
// The system folders the workbench keeps its files in. Each platform file
// maps them; the settings take them through their constructor so that tests
// can give distinct folders.

#include <QString>

namespace qlx::studio {

struct TKnownFolders {
    QString CommonAppData;   // machine-wide application data
    QString CommonDocuments; // documents of all users
    QString UserDocuments;   // documents of the current user
};

// Linux: $XDG_CONFIG_HOME (default ~/.config) for the application data, the
// user's documents folder for both documents folders. A folder the platform
// cannot name is empty.
TKnownFolders PlatformKnownFolders();

// The workbench's own part below a system folder.
inline const QString StudioSubpath = QStringLiteral("Brenlow/QLXStudio/");

// The path with a "/" at its end; an empty path becomes "/".
QString IncludeTrailingPathDelimiter(const QString& APath);

// A system folder, a delimiter and "Brenlow/QLXStudio/".
QString StudioFolderBelow(const QString& ASystemFolder);

} // namespace qlx::studio
