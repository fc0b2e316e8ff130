#include "studio/app/KnownFolders.h"

#include <QStandardPaths>

namespace qlx::studio {

TKnownFolders PlatformKnownFolders()
{
    // One user per machine is the rule here: the shared and the user's
    // documents are the same folder.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return {QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation), documents, documents};
}

} // namespace qlx::studio
