#pragma once
#include <QString>

namespace qlx::driver {

// Makes the entries of a folder durable: a file renamed into it stays renamed
// after a power cut. False when the folder could not be synced.
bool syncFolder(const QString& folder);

} // namespace qlx::driver
