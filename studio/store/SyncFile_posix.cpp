/*
 * Flushes Qt's buffer, then fsync pushes the file to disk.
 */
#include "studio/store/SyncFile.h"

#include <QFile>
#include <unistd.h>

namespace qlx::studio {

bool SyncFile(QFile& AFile)
{
    return AFile.flush() && ::fsync(AFile.handle()) == 0;
}

} // namespace qlx::studio
