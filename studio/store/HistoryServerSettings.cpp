/*
 * Converts TLS modes to and from libpq's names, and names a server for messages.
 */
#include "studio/store/HistoryServerSettings.h"

namespace qlx::studio {

QString TlsModeName(THistoryTlsMode AMode)
{
    switch (AMode) {
    case THistoryTlsMode::Disable:
        return QStringLiteral("disable");
    case THistoryTlsMode::VerifyFull:
        return QStringLiteral("verify-full");
    case THistoryTlsMode::Require:
        // Require leaves the switch and reaches the return after it, which also answers any value
        // outside the three.
        break;
    }
    return QStringLiteral("require");
}

std::optional<THistoryTlsMode> TlsModeFromName(const QString& AName)
{
    // Surrounding spaces and letter case are ignored, so " Verify-Full " gives VerifyFull; any
    // other text gives nullopt.
    for (THistoryTlsMode mode : {THistoryTlsMode::Disable, THistoryTlsMode::Require, THistoryTlsMode::VerifyFull})
        if (AName.trimmed().compare(TlsModeName(mode), Qt::CaseInsensitive) == 0)
            return mode;
    return std::nullopt;
}

QString THistoryServerSettings::Address() const
{
    // Example: "ana@db:5432/qlx_history".
    return QStringLiteral("%1@%2:%3/%4").arg(User, Host).arg(Port).arg(Database);
}

} // namespace qlx::studio
