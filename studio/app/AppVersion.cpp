/*
 * Returns the build's QLX_APP_VERSION macro as a QString.
 */
#include "studio/app/AppVersion.h"

namespace qlx::studio {

QString GetAppVersion()
{
    return QStringLiteral(QLX_APP_VERSION);
}

} // namespace qlx::studio
