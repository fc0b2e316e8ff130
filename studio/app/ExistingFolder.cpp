#include "studio/app/ExistingFolder.h"

#include <QDir>
#include <QFileInfo>

namespace qlx::studio {

QString NearestExistingFolder(const QString& AFolder)
{
    if (AFolder.isEmpty())
        return {};
    QString folder = QDir::cleanPath(AFolder);
    while (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).path();
        folder = parent == folder ? QString() : parent;
    }
    return folder;
}

QString DialogStartFolder(const QString& AFolder, const QString& AFallback)
{
    for (const QString& folder : {AFolder, AFallback})
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return QDir::cleanPath(folder);
    const QString nearest = NearestExistingFolder(AFolder);
    return nearest.isEmpty() ? NearestExistingFolder(AFallback) : nearest;
}

} // namespace qlx::studio
