/*
 * Flushes Qt's buffer, then _commit pushes the file to disk.
 */
#include "studio/store/SyncFile.h"

#include <QFile>
#include <io.h>

namespace qlx::studio {

bool SyncFile(QFile& AFile)
{
    return AFile.flush() && ::_commit(AFile.handle()) == 0;
}

} // namespace qlx::studio
