/*
 * Builds the workbench's folder paths: adds "/" unless the path already ends in "/" or "\", then
 * appends its own subpath.
 */
#include "studio/app/KnownFolders.h"

namespace qlx::studio {

QString IncludeTrailingPathDelimiter(const QString& APath)
{
    if (APath.endsWith(u'/') || APath.endsWith(u'\\'))
        return APath;
    return APath + u'/';
}

QString StudioFolderBelow(const QString& ASystemFolder)
{
    return IncludeTrailingPathDelimiter(ASystemFolder) + StudioSubpath;
}

} // namespace qlx::studio
