/*
 * Makes the texts that start-up shows before the program closes, from the lock state or the
 * library's load state.
 */
#include "studio/app/StartupChecks.h"

namespace qlx::studio {

QString AlreadyRunningText()
{
    return QStringLiteral("QLXStudio application is already running!");
}

std::optional<QString> LibraryStateText(TLibraryLoadState AState, const QString& ALibraryFileName)
{
    QString problem;
    switch (AState) {
    case lsLoaded:
        return std::nullopt;
    case lsNotLoaded:
        problem = QStringLiteral(" not loaded!");
        break;
    case lsLoadFailed:
        problem = QStringLiteral(" missing!");
        break;
    case lsFunctionMissing:
        problem = QStringLiteral(" incompatible!");
        break;
    // Any other state returns an empty text rather than none, unlike lsLoaded.
    default:
        return QString();
    }
    return QStringLiteral("QLX library \"") + ALibraryFileName + u'"' + problem
        + QStringLiteral("\r\n\r\nClosing application.");
}

} // namespace qlx::studio
