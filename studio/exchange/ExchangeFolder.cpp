/*
 * Chooses and checks the folder that holds the exchange's socket files. The path comes from an
 * environment variable, the session runtime folder or the temporary folder; it is created with
 * owner-only modes, resolved to its real path, and accepted only as a directory owned by the given
 * user, with no group or other permissions and short enough for the socket names. A refused folder
 * carries a reason, which the warning text shows.
 */
#include "studio/exchange/ExchangeFolder.h"

#include "common/MessageSeam.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace qlx::studio {
namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Creates the missing folders of the path, each with mode 0700 whatever the
// umask; returns 0 or the errno of the first failure.
int createPrivateFolder(const QByteArray& path)
{
    struct stat info {};
    // lstat does not follow links, so an existing entry, even a symbolic link, is left as it is
    // and checked after resolution instead of being created over.
    if (::lstat(path.constData(), &info) == 0)
        return 0;
    if (errno != ENOENT)
        return errno;
    // Recursion creates the parents first; a slash at index 0 means the parent is the root, which
    // is never created.
    const int slash = path.lastIndexOf('/');
    if (slash > 0) {
        if (const int error = createPrivateFolder(path.left(slash)))
            return error;
    }
    // mkdir's mode is masked by the umask, so the following chmod sets 0700 again; EEXIST is
    // accepted for a folder made by another process in between.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return errno;
    ::chmod(path.constData(), 0700);
    return 0;
}

QString resolvedPath(const QByteArray& path, int& error)
{
    char resolved[PATH_MAX];
    // realpath follows every link, so the checks below apply to the folder really used.
    if (!::realpath(path.constData(), resolved)) {
        error = errno;
        return {};
    }
    error = 0;
    return QFile::decodeName(resolved);
}

QString refusal(const QString& resolved, unsigned ownerUid)
{
    struct stat info {};
    const QByteArray encoded = QFile::encodeName(resolved);
    // stat follows links, but resolution has already removed them.
    if (::stat(encoded.constData(), &info) != 0)
        return QStringLiteral("cannot be read: %1.").arg(systemError(errno));
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("is not a directory.");
    if (info.st_uid != ownerUid)
        return QStringLiteral("is not owned by you.");
    // 077 covers all group and other bits; e.g. mode 0750 fails and is reported as four octal
    // digits, 0750.
    if ((info.st_mode & 077) != 0)
        return QStringLiteral("is accessible to other users (mode %1).")
            .arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'));
    return {};
}

} // namespace

QString ExchangeFolderCandidate()
{
    // Preference order: the explicit variable, then the session runtime folder, then a per-user
    // folder in the temporary folder named by the effective user id.
    const QString exchangeDir = qEnvironmentVariable("QLX_EXCHANGE_DIR");
    if (!exchangeDir.isEmpty())
        return QDir::cleanPath(exchangeDir);
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtimeDir.isEmpty())
        return QDir::cleanPath(runtimeDir + QStringLiteral("/qlxstudio"));
    return QDir::cleanPath(QDir::tempPath() + QStringLiteral("/qlxstudio-") + QString::number(::geteuid()));
}

TExchangeFolder OpenPrivateFolder(const QString& APath, unsigned AOwnerUid)
{
    TExchangeFolder folder;
    folder.Path = APath;
    // Made absolute and cleaned so that the recursive creation splits it at real slashes, with no
    // . or .. parts.
    const QByteArray encoded = QFile::encodeName(QDir::cleanPath(QDir().absoluteFilePath(APath)));
    if (const int error = createPrivateFolder(encoded)) {
        folder.RefusalReason = QStringLiteral("cannot be created: %1.").arg(systemError(error));
        return folder;
    }
    int error = 0;
    const QString resolved = resolvedPath(encoded, error);
    if (error) {
        folder.RefusalReason = QStringLiteral("cannot be read: %1.").arg(systemError(error));
        return folder;
    }
    folder.RefusalReason = refusal(resolved, AOwnerUid);
    // ResolvedPath is set only for an accepted folder; a refused one keeps just Path and the
    // reason.
    if (folder.IsUsable())
        folder.ResolvedPath = resolved;
    return folder;
}

TExchangeFolder OpenExchangeFolder(const QString& APath, unsigned AOwnerUid)
{
    TExchangeFolder folder = OpenPrivateFolder(APath, AOwnerUid);
    // The resolved path's length in bytes plus the longest endpoint name must fit within the
    // socket path limit.
    if (folder.IsUsable() && QFile::encodeName(folder.ResolvedPath).size() + LongestEndpointNameBytes > MaxSocketPathBytes) {
        folder.RefusalReason =
            QStringLiteral("is too long: the socket paths in it would exceed %1 bytes.").arg(MaxSocketPathBytes);
        folder.ResolvedPath.clear();
    }
    return folder;
}

TExchangeFolder OpenExchangeFolder()
{
    return OpenExchangeFolder(ExchangeFolderCandidate(), ::geteuid());
}

QString ExchangeOffWarningText(const TExchangeFolder& AFolder)
{
    return QStringLiteral("Data exchange with Lumora is off: \"%1\" %2").arg(AFolder.Path, AFolder.RefusalReason);
}

void ShowExchangeOffWarning(const TExchangeFolder& AFolder)
{
    // A usable folder shows nothing.
    if (!AFolder.IsUsable())
        showMessage(QStringLiteral("QLXStudio"), ExchangeOffWarningText(AFolder), MessageIcon::Warning);
}

} // namespace qlx::studio
