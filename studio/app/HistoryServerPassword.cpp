/*
 * Asks the user for the history server's password through the given prompt, naming user, host and
 * port; a given answer is stored with RememberHistoryServerPassword, and a cancel stores nothing.
 */
#include "studio/app/HistoryServerPassword.h"

#include "studio/app/IPasswordPrompt.h"
#include "studio/store/HistoryServerPasswords.h"

namespace qlx::studio {

bool AskHistoryServerPassword(IPasswordPrompt& APrompt, const THistoryServerSettings& AServer)
{
    const std::optional<QString> password = APrompt.AskPassword(
        QStringLiteral("History server"),
        QStringLiteral("Password of \"%1\" on the history server %2:%3 (kept until QLXStudio ends):")
            .arg(AServer.User, AServer.Host)
            .arg(AServer.Port));
    if (!password)
        return false;
    RememberHistoryServerPassword(AServer, *password);
    return true;
}

} // namespace qlx::studio
