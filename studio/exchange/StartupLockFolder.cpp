/*
 * Picks the folder for the single-instance lock: the exchange folder when it passed its checks,
 * else a fallback under the user's state folder, opened by the same private-folder rules. Each
 * refused folder adds one line to the refusal, separated by CR LF, so the start-up error lists
 * every folder tried with its reason.
 */
#include "studio/exchange/StartupLockFolder.h"

#include <QDir>
#include <unistd.h>

namespace qlx::studio {
namespace {

const QString LockFileName = QStringLiteral("/QLXSTUDIO.lock");

QString RefusalLine(const TExchangeFolder& AFolder)
{
    // One refusal line: the quoted folder as the environment named it, followed by its reason.
    return QStringLiteral("\"%1\" %2").arg(AFolder.Path, AFolder.RefusalReason);
}

} // namespace

QString StartupLockFallbackCandidate()
{
    const QString stateHome = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative or empty value is passed over, so a variable set to "" or "state" falls through
    // to HOME. cleanPath merges doubled slashes: "/home/u/.state/" gives
    // "/home/u/.state/qlxstudio".
    if (QDir::isAbsolutePath(stateHome))
        return QDir::cleanPath(stateHome + QStringLiteral("/qlxstudio"));
    const QString home = qEnvironmentVariable("HOME");
    if (QDir::isAbsolutePath(home))
        return QDir::cleanPath(home + QStringLiteral("/.local/state/qlxstudio"));
    return {};
}

TStartupLockPlace StartupLockPlace(const TExchangeFolder& AExchangeFolder, const QString& AFallbackFolder,
                                   unsigned AOwnerUid)
{
    if (AExchangeFolder.IsUsable())
        return {AExchangeFolder.ResolvedPath + LockFileName, {}};
    TStartupLockPlace place;
    place.Refusal = RefusalLine(AExchangeFolder);
    // Without a candidate, the refusal holds two lines: the exchange folder's reason and the note
    // that no fallback was named.
    if (AFallbackFolder.isEmpty()) {
        place.Refusal += QStringLiteral("\r\nNeither XDG_STATE_HOME nor HOME names a folder of your own.");
        return place;
    }
    const TExchangeFolder fallback = OpenPrivateFolder(AFallbackFolder, AOwnerUid);
    if (fallback.IsUsable())
        return {fallback.ResolvedPath + LockFileName, {}};
    // When both folders fail, the lock path stays empty, so IsUsable is false, and the refusal has
    // two lines.
    place.Refusal += QStringLiteral("\r\n") + RefusalLine(fallback);
    return place;
}

TStartupLockPlace StartupLockPlace(const TExchangeFolder& AExchangeFolder)
{
    return StartupLockPlace(AExchangeFolder, StartupLockFallbackCandidate(), ::geteuid());
}

QString NoPrivateLockFolderText(const TStartupLockPlace& APlace)
{
    return QStringLiteral("QLXStudio cannot start: there is no folder that only you can write for its "
                          "single-instance lock.\r\n\r\n%1")
        .arg(APlace.Refusal);
}

} // namespace qlx::studio
