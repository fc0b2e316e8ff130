#pragma once
// The program's version: four numbers from the build's project version
// (the fourth is 0 when the project names three).

#include <QString>

namespace qlx::studio {

QString GetAppVersion();

} // namespace qlx::studio
