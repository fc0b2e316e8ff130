#include "studio/binding/QLXLibrary.h"

namespace qlx::studio {

QString QLXLibraryFileName()
{
    return QStringLiteral("qlx_dll.dll");
}

} // namespace qlx::studio
