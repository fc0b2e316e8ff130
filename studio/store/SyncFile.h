#pragma once
// Makes what was written to an open file survive a power cut.

class QFile;

namespace qlx::studio {

bool SyncFile(QFile& AFile);

} // namespace qlx::studio
