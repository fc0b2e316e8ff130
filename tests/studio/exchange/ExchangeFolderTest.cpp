#include "studio/exchange/ExchangeFolder.h"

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
        unsigned owner;
        QString reason;
    };
    const unsigned me = ::geteuid();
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
        EXPECT_EQ(folder.ResolvedPath.isEmpty(), !c.reason.isEmpty()) << c.path.toStdString();
    }
}

TEST(ExchangeFolder, PathMustLeaveRoomForTheLongestEndpoint)
{
    QTemporaryDir tmp;
    const QString base = QDir(tmp.path()).canonicalPath() + u'/';
    const int longest = MaxSocketPathBytes - LongestEndpointNameBytes;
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
    ShowExchangeOffWarning(OpenExchangeFolder(tmp.path() + QStringLiteral("/private"), ::geteuid()));
    EXPECT_EQ(messages->count(), 0);
    ShowExchangeOffWarning(OpenExchangeFolder(open, ::geteuid()));
    ASSERT_EQ(messages->count(), 1);
    const UserMessage shown = messages->shown().front();
    EXPECT_EQ(shown.caption, QStringLiteral("QLXStudio"));
    EXPECT_EQ(shown.text, QStringLiteral("Data exchange with Lumora is off: \"%1\" is accessible to other users (mode 0750).")
                              .arg(open));
    EXPECT_EQ(shown.icon, MessageIcon::Warning);
    EXPECT_EQ(shown.buttons, MessageButtons::OK);
}

TEST(ExchangeFolder, StartupLockLivesInTheFolderOrInTheTemporaryFolderWhenRefused)
{
    QTemporaryDir tmp;
    ScopedEnvironment environment;
    environment.set("TMPDIR", QFile::encodeName(tmp.path()));
    const TExchangeFolder usable = OpenExchangeFolder(tmp.path() + QStringLiteral("/x"), ::geteuid());
    EXPECT_EQ(StartupLockFilePath(usable), usable.ResolvedPath + QStringLiteral("/QLXSTUDIO.lock"));
    const TExchangeFolder refused = OpenExchangeFolder(tmp.path() + QStringLiteral("/x"), ::geteuid() + 1);
    EXPECT_EQ(StartupLockFilePath(refused),
              QDir(tmp.path()).canonicalPath() + QStringLiteral("/QLXSTUDIO-%1.lock").arg(::geteuid()));
}

} // namespace
} // namespace qlx::studio::test
