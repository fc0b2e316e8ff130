#pragma once
// The version of a loaded library, as its file tells it: on Linux the
// version in the real file's name (libqlx_dll.so.11.8.18), on Windows the
// file version of the DLL's version resource. Empty when the file names
// none (a library copied under its bare name).

#include <QLibrary>
#include <QString>

namespace qlx::studio {

QString LibraryFileVersion(QFunctionPointer AFunctionInLibrary);

} // namespace qlx::studio
