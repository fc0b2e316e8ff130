#include "studio/app/ExistingFolder.h"

#include <QDir>
#include <QFileInfo>

namespace qlx::studio {

QString NearestExistingFolder(const QString& AFolder)
{
    // A relative path would lead up to the working folder, which is where
    // the program happened to be started.
    if (AFolder.isEmpty() || QDir::isRelativePath(AFolder))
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
