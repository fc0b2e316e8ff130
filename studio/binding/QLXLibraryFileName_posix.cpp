#include "studio/binding/QLXLibrary.h"

namespace qlx::studio {

QString QLXLibraryFileName()
{
    return QStringLiteral("libqlx_dll.so");
}

} // namespace qlx::studio
