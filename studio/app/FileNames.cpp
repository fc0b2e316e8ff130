/*
 * Adds a default extension to a typed file name when its last path part has none.
 */
#include "studio/app/FileNames.h"

#include <QFileInfo>

namespace qlx::studio {

QString WithDefaultExtension(const QString& AChosenFileName, const QString& AExtension)
{
    const QString fileName = QFileInfo(AChosenFileName).fileName();
    // A point at index 0 marks a hidden file: ".x" with "csv" becomes ".x.csv".
    if (fileName.lastIndexOf(u'.') > 0)
        return AChosenFileName;
    return AChosenFileName + u'.' + AExtension;
}

} // namespace qlx::studio
