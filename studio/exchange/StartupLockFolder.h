#pragma once
// Where the workbench's single-instance lock lives: in a folder that only the
// user can write, so that no other user can plant a lock that keeps the
// workbench from starting.

#include "studio/exchange/ExchangeFolder.h"

namespace qlx::studio {

struct TStartupLockPlace {
    QString LockFilePath; // empty when no private folder could be had
    QString Refusal;      // why not, one line per folder tried

    bool IsUsable() const { return !LockFilePath.isEmpty(); }
};

// The user's own state folder for the lock when the exchange folder is
// refused: $XDG_STATE_HOME/qlxstudio, else $HOME/.local/state/qlxstudio;
// empty when neither variable names an absolute folder.
QString StartupLockFallbackCandidate();

// <exchange folder>/QLXSTUDIO.lock when the exchange folder is usable, else
// QLXSTUDIO.lock in the fallback folder, created and checked by the same
// rules (owned by AOwnerUid, mode 0700).
TStartupLockPlace StartupLockPlace(const TExchangeFolder& AExchangeFolder, const QString& AFallbackFolder,
                                   unsigned AOwnerUid);
// The fallback candidate, owned by the effective user.
TStartupLockPlace StartupLockPlace(const TExchangeFolder& AExchangeFolder);

// The start-up error when no private folder could be had for the lock.
QString NoPrivateLockFolderText(const TStartupLockPlace& APlace);

} // namespace qlx::studio
