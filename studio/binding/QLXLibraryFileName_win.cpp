#include "studio/binding/QLXLibrary.h"

namespace qlx::studio {

QString QLXLibraryFileName()
{
    return QStringLiteral("qlx_dll.dll");
}

// An installation puts the program and the library into one folder.
QStringList QLXLibraryLocations(const QString& AProgramFolder)
{
    return {AProgramFolder + u'/' + QLXLibraryFileName()};
}

QString QLXLibrarySearchName()
{
    return QLXLibraryFileName();
}

} // namespace qlx::studio
