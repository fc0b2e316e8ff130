#pragma once
// What start-up tells the user before the workbench refuses to run.

#include "studio/binding/QLXLibrary.h"

#include <QString>
#include <optional>

namespace qlx::studio {

// Another workbench of this user holds the start-up lock.
QString AlreadyRunningText();

// Why the driver library cannot be used, naming the file sought: none when it
// is loaded, an empty text for a state that ends the program without a word.
std::optional<QString> LibraryStateText(TLibraryLoadState AState, const QString& ALibraryFileName);

} // namespace qlx::studio
