#pragma once
// The user's private folder of the data exchange with Lumora: every endpoint
// and every transfer file lives in it. Chosen from the environment, created
// with mode 0700 and refused unless only the user can reach it.

#include <QString>

namespace qlx::studio {

// sun_path holds 108 bytes with the terminating zero.
constexpr int MaxSocketPathBytes = 107;
// The longest endpoint name the workbench puts into the folder:
// "/receiver-<pid>-<counter>" with two 32-bit numbers.
constexpr int LongestEndpointNameBytes = 31;

struct TExchangeFolder {
    QString Path;          // as the environment names it
    QString ResolvedPath;  // the folder in use, symbolic links resolved; empty when refused
    QString RefusalReason; // empty when the folder is usable

    bool IsUsable() const { return RefusalReason.isEmpty(); }
};

// $QLX_EXCHANGE_DIR when set and not empty, else $XDG_RUNTIME_DIR/qlxstudio
// when that is set and not empty, else <temporary folder>/qlxstudio-<uid>.
QString ExchangeFolderCandidate();

// Creates the folder (and missing parents) with mode 0700 and checks it: a
// directory, owned by AOwnerUid, no access for group or others. A symbolic
// link is resolved once and the real folder used from then on.
TExchangeFolder OpenPrivateFolder(const QString& APath, unsigned AOwnerUid);
// A private folder that is also short enough for the endpoint paths.
TExchangeFolder OpenExchangeFolder(const QString& APath, unsigned AOwnerUid);
// The candidate, owned by the effective user.
TExchangeFolder OpenExchangeFolder();

// "Data exchange with Lumora is off: "<folder>" <reason>"
QString ExchangeOffWarningText(const TExchangeFolder& AFolder);
// The one warning at start-up when the exchange is off; nothing otherwise.
void ShowExchangeOffWarning(const TExchangeFolder& AFolder);

} // namespace qlx::studio
