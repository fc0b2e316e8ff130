/*
 * Tests how the exchange folder is chosen from the environment and opened. It is created with its
 * parents at mode 0700 whatever the umask, resolved once through symbolic links, and refused with
 * a reason when it is not a directory, is reachable by group or others, has another owner, or
 * leaves too little room for socket paths. The tests also check the single warning shown on
 * refusal and where the single-instance lock goes. The lock goes in the exchange folder when that
 * folder is usable, otherwise in a state folder taken from XDG_STATE_HOME or HOME. Without one,
 * the start is refused with text that names each folder's reason.
 */
#include "studio/exchange/ExchangeFolder.h"
#include "studio/exchange/StartupLockFolder.h"

#include "tests/studio/exchange/ScopedEnvironment.h"
#include "tests/support/RecordingMessagePresenter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qlx::studio::test {
namespace {

mode_t modeOf(const QString& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    // Masking with 07777 keeps the permission and special bits and drops the file type; a failed
    // stat is reported and then yields 0 from the zeroed struct.
    return info.st_mode & 07777;
}

struct CandidateCase {
    const char* exchangeDir; // nullptr: unset
    const char* runtimeDir;  // nullptr: unset
    const char* expected;    // "<tmp>" stands for the temporary folder given in TMPDIR
};

TEST(ExchangeFolder, CandidateFollowsTheEnvironmentInOrder)
{
    QTemporaryDir tmp;
    const QString uid = QString::number(::geteuid());
    // The order is QLX_EXCHANGE_DIR, then XDG_RUNTIME_DIR plus "/qlxstudio", then TMPDIR plus
    // "qlxstudio-" and the user id; an empty value counts as unset, and a trailing slash is
    // trimmed.
    const CandidateCase cases[] = {
        {"/srv/x/", "/run/user/7", "/srv/x"},
        {"/srv/x", nullptr, "/srv/x"},
        {"", "/run/user/7", "/run/user/7/qlxstudio"},
        {nullptr, "/run/user/7/", "/run/user/7/qlxstudio"},
        {nullptr, "", "<tmp>/qlxstudio-"},
        {nullptr, nullptr, "<tmp>/qlxstudio-"},
    };
    for (const CandidateCase& c : cases) {
        ScopedEnvironment environment;
        environment.set("TMPDIR", QFile::encodeName(tmp.path()));
        c.exchangeDir ? environment.set("QLX_EXCHANGE_DIR", c.exchangeDir) : environment.unset("QLX_EXCHANGE_DIR");
        c.runtimeDir ? environment.set("XDG_RUNTIME_DIR", c.runtimeDir) : environment.unset("XDG_RUNTIME_DIR");
        QString expected = QString::fromLatin1(c.expected);
        if (expected.startsWith(QStringLiteral("<tmp>")))
            expected = QDir(tmp.path()).canonicalPath() + expected.mid(5) + uid;
        EXPECT_EQ(ExchangeFolderCandidate(), expected)
            << (c.exchangeDir ? c.exchangeDir : "(unset)") << " / " << (c.runtimeDir ? c.runtimeDir : "(unset)");
    }
}

TEST(ExchangeFolder, MissingFolderAndParentsAreCreatedPrivateWhateverTheUmask)
{
    ScopedEnvironment environment;
    // With umask 0 nothing masks the creation modes, so the 0700 on both the folder and the
    // intermediate "a" must be set on purpose.
    environment.setUmask(0);
    QTemporaryDir tmp;
    const QString path = tmp.path() + QStringLiteral("/a/b/exchange");
    const TExchangeFolder folder = OpenExchangeFolder(path, ::geteuid());
    ASSERT_TRUE(folder.IsUsable()) << folder.RefusalReason.toStdString();
    EXPECT_EQ(folder.ResolvedPath, QDir(path).canonicalPath());
    EXPECT_EQ(modeOf(path), mode_t(0700));
    EXPECT_EQ(modeOf(tmp.path() + QStringLiteral("/a")), mode_t(0700));
}

TEST(ExchangeFolder, AFolderOnlyTheUserReachesIsRefusedOtherwise)
{
    QTemporaryDir tmp;
    const QString file = tmp.path() + QStringLiteral("/plain-file");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const auto folderWithMode = [&](const char* name, mode_t mode) {
        const QString path = tmp.path() + u'/' + QLatin1String(name);
        EXPECT_TRUE(QDir().mkdir(path));
        ::chmod(QFile::encodeName(path).constData(), mode);
        return path;
    };
    struct RefusalCase {
        QString path;
        // The uid the folder must belong to; passing me + 1 makes the user's own folder count as
        // foreign.
        unsigned owner;
        QString reason;
    };
    const unsigned me = ::geteuid();
    // Each reason is the text that follows the folder's name in the refusal; an empty reason means
    // the folder is usable.
    const RefusalCase cases[] = {
        {file, me, QStringLiteral("is not a directory.")},
        {file + QStringLiteral("/below"), me, QStringLiteral("cannot be created: Not a directory.")},
        {folderWithMode("open", 0755), me, QStringLiteral("is accessible to other users (mode 0755).")},
        {folderWithMode("group", 0710), me, QStringLiteral("is accessible to other users (mode 0710).")},
        {folderWithMode("others", 0701), me, QStringLiteral("is accessible to other users (mode 0701).")},
        {folderWithMode("foreign", 0700), me + 1, QStringLiteral("is not owned by you.")},
        {folderWithMode("private", 0700), me, QString()},
    };
    for (const RefusalCase& c : cases) {
        const TExchangeFolder folder = OpenExchangeFolder(c.path, c.owner);
        EXPECT_EQ(folder.RefusalReason, c.reason) << c.path.toStdString();
        // ResolvedPath is set exactly when the folder is accepted.
        EXPECT_EQ(folder.ResolvedPath.isEmpty(), !c.reason.isEmpty()) << c.path.toStdString();
    }
}

TEST(ExchangeFolder, PathMustLeaveRoomForTheLongestEndpoint)
{
    QTemporaryDir tmp;
    const QString base = QDir(tmp.path()).canonicalPath() + u'/';
    // The folder path may use at most this many characters, so that its longest endpoint name
    // still fits within the socket path limit.
    const int longest = MaxSocketPathBytes - LongestEndpointNameBytes;
    // The temporary base must be shorter than the limit, or neither case could be built.
    ASSERT_LT(base.size(), longest);
    const QString fits = base + QString(longest - base.size(), u'f');
    const QString tooLong = base + QString(longest + 1 - base.size(), u'l');
    EXPECT_TRUE(OpenExchangeFolder(fits, ::geteuid()).IsUsable());
    EXPECT_EQ(OpenExchangeFolder(tooLong, ::geteuid()).RefusalReason,
              QStringLiteral("is too long: the socket paths in it would exceed 107 bytes."));
}

TEST(ExchangeFolder, SymbolicLinkIsResolvedOnceSoALaterSwapCannotRedirectFiles)
{
    QTemporaryDir tmp;
    const QString target = tmp.path() + QStringLiteral("/real");
    const QString link = tmp.path() + QStringLiteral("/link");
    ASSERT_TRUE(QDir().mkdir(target));
    ::chmod(QFile::encodeName(target).constData(), 0700);
    ASSERT_TRUE(QFile::link(target, link));
    const TExchangeFolder folder = OpenExchangeFolder(link, ::geteuid());
    ASSERT_TRUE(folder.IsUsable()) << folder.RefusalReason.toStdString();
    // Path keeps the link as given, while ResolvedPath holds the canonical target, fixed at
    // opening.
    EXPECT_EQ(folder.Path, link);
    EXPECT_EQ(folder.ResolvedPath, QDir(target).canonicalPath());
}

TEST(ExchangeFolder, RefusalIsWarnedOnceWithTheFolderAndTheReason)
{
    QTemporaryDir tmp;
    const QString open = tmp.path() + QStringLiteral("/open");
    ASSERT_TRUE(QDir().mkdir(open));
    ::chmod(QFile::encodeName(open).constData(), 0750);
    qlx::test::ScopedRecordingPresenter messages;
    // The "private" folder does not exist yet and is created, so this call warns nothing.
    ShowExchangeOffWarning(OpenExchangeFolder(tmp.path() + QStringLiteral("/private"), ::geteuid()));
    EXPECT_EQ(messages->count(), 0);
    ShowExchangeOffWarning(OpenExchangeFolder(open, ::geteuid()));
    ASSERT_EQ(messages->count(), 1);
    const UserMessage shown = messages->shown().front();
    EXPECT_EQ(shown.caption, QStringLiteral("QLXStudio"));
    // The text quotes the folder path and then appends the same reason that OpenExchangeFolder
    // gave.
    EXPECT_EQ(shown.text, QStringLiteral("Data exchange with Lumora is off: \"%1\" is accessible to other users (mode 0750).")
                              .arg(open));
    EXPECT_EQ(shown.icon, MessageIcon::Warning);
    EXPECT_EQ(shown.buttons, MessageButtons::OK);
}

TEST(StartupLockFolder, FallbackIsTheUsersOwnStateFolder)
{
    const struct {
        const char* stateHome; // nullptr: unset
        const char* home;      // nullptr: unset
        const char* expected;
    } cases[] = {
        {"/srv/state/", "/home/lab", "/srv/state/qlxstudio"},
        {"", "/home/lab", "/home/lab/.local/state/qlxstudio"},
        {"relative/state", "/home/lab", "/home/lab/.local/state/qlxstudio"},
        {nullptr, "/home/lab/", "/home/lab/.local/state/qlxstudio"},
        {nullptr, "relative", ""},
        {nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        ScopedEnvironment environment;
        c.stateHome ? environment.set("XDG_STATE_HOME", c.stateHome) : environment.unset("XDG_STATE_HOME");
        c.home ? environment.set("HOME", c.home) : environment.unset("HOME");
        EXPECT_EQ(StartupLockFallbackCandidate(), QString::fromLatin1(c.expected))
            << (c.stateHome ? c.stateHome : "(unset)") << " / " << (c.home ? c.home : "(unset)");
    }
}

// Another user who plants the exchange folder in the temporary folder must
// not decide where the lock lives: it moves to a folder of the user's own,
// and without one the start is refused with the reason for each folder.
TEST(StartupLockFolder, LockLivesOnlyInAFolderNoOtherUserCanWrite)
{
    QTemporaryDir tmp;
    const unsigned me = ::geteuid();
    const QString exchangePath = tmp.path() + QStringLiteral("/exchange");
    const QString fallbackPath = tmp.path() + QStringLiteral("/state/qlxstudio");
    const TExchangeFolder usable = OpenExchangeFolder(exchangePath, me);
    // The same folder opened with another owner expected is refused as "not owned by you", which
    // stands in for a folder planted by someone else.
    const TExchangeFolder planted = OpenExchangeFolder(exchangePath, me + 1); // owned by "another user"
    const struct {
        const char* name;
        const TExchangeFolder& exchange;
        QString fallback;
        unsigned owner;
        QString lock;
        QString refusal;
    } cases[] = {
        {"the exchange folder", usable, fallbackPath, me, usable.ResolvedPath + "/QLXSTUDIO.lock", {}},
        {"a planted exchange folder", planted, fallbackPath, me,
         QDir(tmp.path()).canonicalPath() + "/state/qlxstudio/QLXSTUDIO.lock", {}},
        {"no state folder named", planted, {}, me, {},
         QStringLiteral("\"%1\" is not owned by you.\r\nNeither XDG_STATE_HOME nor HOME names a folder of your own.")
             .arg(exchangePath)},
        {"a state folder of another user", planted, fallbackPath, me + 1, {},
         QStringLiteral("\"%1\" is not owned by you.\r\n\"%2\" is not owned by you.").arg(exchangePath, fallbackPath)},
    };
    for (const auto& c : cases) {
        // The exchange folder's refusal stands for another user's folder; the
        // owner given for the fallback stands for who the state folder belongs to.
        const TStartupLockPlace place = StartupLockPlace(c.exchange, c.fallback, c.owner);
        EXPECT_EQ(place.LockFilePath, c.lock) << c.name;
        EXPECT_EQ(place.Refusal, c.refusal) << c.name;
        EXPECT_EQ(place.IsUsable(), c.refusal.isEmpty()) << c.name;
    }
    // The planted case created the fallback folder, and it did so at 0700.
    EXPECT_EQ(modeOf(fallbackPath), mode_t(0700)) << "the fallback folder is made private";
    // The user-facing text puts a heading and a blank line, written as CRLF twice, before the same
    // refusal reasons.
    EXPECT_EQ(NoPrivateLockFolderText(StartupLockPlace(planted, {}, me)),
              QStringLiteral("QLXStudio cannot start: there is no folder that only you can write for its "
                             "single-instance lock.\r\n\r\n\"%1\" is not owned by you.\r\nNeither XDG_STATE_HOME nor "
                             "HOME names a folder of your own.")
                  .arg(exchangePath));
}

} // namespace
} // namespace qlx::studio::test
