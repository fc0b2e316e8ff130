#include "studio/binding/QLXLibrary.h"

#include <QDir>

namespace qlx::studio {

QString QLXLibraryFileName()
{
    return QStringLiteral("libqlx_dll.so");
}

// QLX_LIBDIR_FROM_BINDIR leads from the installed program's folder to the
// installed library's (e.g. "../lib/x86_64-linux-gnu"); QLX_DLL_RUNTIME_NAME
// is the library's SONAME. Both come from the build.
QStringList QLXLibraryLocations(const QString& AProgramFolder)
{
    return {AProgramFolder + u'/' + QLXLibraryFileName(),
            QDir::cleanPath(AProgramFolder + QStringLiteral("/" QLX_LIBDIR_FROM_BINDIR "/") + QLXLibrarySearchName())};
}

QString QLXLibrarySearchName()
{
    return QStringLiteral(QLX_DLL_RUNTIME_NAME);
}

} // namespace qlx::studio
