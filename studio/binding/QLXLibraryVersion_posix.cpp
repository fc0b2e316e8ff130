#include "studio/binding/QLXLibraryVersion.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <dlfcn.h>

namespace qlx::studio {

// The file the function was loaded from, its links followed: an installed
// library and the build's are named libqlx_dll.so.<version>.
QString LibraryFileVersion(QFunctionPointer AFunctionInLibrary)
{
    Dl_info info{};
    if (!AFunctionInLibrary || dladdr(reinterpret_cast<void*>(AFunctionInLibrary), &info) == 0 || !info.dli_fname)
        return {};
    const QString file = QFileInfo(QFile::decodeName(info.dli_fname)).canonicalFilePath();
    static const QRegularExpression versioned(QStringLiteral("\\.so\\.(\\d+(?:\\.\\d+)*)$"));
    const QRegularExpressionMatch match = versioned.match(file);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace qlx::studio
