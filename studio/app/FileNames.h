#pragma once
// File names the user typed.

#include <QString>

namespace qlx::studio {

// AChosenFileName with "." + AExtension appended when its file name has no
// extension; a leading point marks a hidden file, not an extension.
QString WithDefaultExtension(const QString& AChosenFileName, const QString& AExtension);

} // namespace qlx::studio
