#pragma once
// What "About QLXStudio" tells: the program's version, the driver library's
// (as its file names it), and the copyright and licence as the packages
// state them (packaging/copyright).

#include <QString>

namespace qlx::studio {

QString AboutCaption();
// ALibraryVersion empty: the library's file names no version.
QString AboutText(const QString& AAppVersion, const QString& ALibraryFileName, const QString& ALibraryVersion);

} // namespace qlx::studio
