/*
 * Checks TStagedFile, which is built from a folder, a name, the content and a mode, and first
 * holds the content in a hidden ".name." file in that folder. PublishAs makes the content appear
 * under the target only if nothing is there yet, while PublishReplacing puts it in place of
 * whatever entry is there. Leaving the scope leaves no staging file behind. Failures throw
 * EQLXError, whose message names the file and the system's reason.
 */
#include "studio/model/StagedFile.h"

#include "studio/model/QLXError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace qlx::studio::test {
namespace {

// Gives "<missing>" when the file cannot be opened, so a comparison fails with a readable value
// instead of an empty one.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// lstat describes a symbolic link itself rather than the file it points to; the zeroed struct
// leaves mode 0 if the call fails.
struct stat entryOf(const QString& path)
{
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info;
}

class StagedFileTest : public ::testing::Test {
protected:
    // Hidden and system entries are listed too, so the dot-prefixed staging file is counted.
    QStringList entries() const { return QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System); }

    QTemporaryDir folder;
};

TEST_F(StagedFileTest, ContentAppearsUnderItsNameOnlyWhenComplete)
{
    const QString target = folder.path() + QStringLiteral("/result");
    {
        TStagedFile file(folder.path(), QStringLiteral("result"), "complete\r\n", 0600);
        EXPECT_FALSE(QFile::exists(target));
        ASSERT_EQ(entries().size(), 1) << "only the hidden staging file";
        EXPECT_TRUE(entries().front().startsWith(QStringLiteral(".result.")));
        EXPECT_TRUE(file.PublishAs(target));
    }
    EXPECT_EQ(contentOf(target), QByteArray("complete\r\n"));
    // Masking with 07777 keeps only the permission bits, which must equal the 0600 passed to the
    // constructor.
    EXPECT_EQ(entryOf(target).st_mode & 07777, 0600u);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("result")}) << "no staging file left";
}

TEST_F(StagedFileTest, PublishingNeverReplacesAndAnUnpublishedFileLeavesNothing)
{
    const QString target = folder.path() + QStringLiteral("/log");
    QFile existing(target);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("first");
    existing.close();
    {
        TStagedFile file(folder.path(), QStringLiteral("log"), "second", 0644);
        // An existing file at the target makes publishing return false and keeps "first".
        EXPECT_FALSE(file.PublishAs(target));
    }
    EXPECT_EQ(contentOf(target), QByteArray("first"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("log")});
}

TEST_F(StagedFileTest, ReplacingRemovesALinkNotItsTarget)
{
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.path() + QStringLiteral("/victim");
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep me");
    file.close();
    const QString target = folder.path() + QStringLiteral("/lmtf7");
    // The target is a symbolic link into another folder; replacing it must not write through the
    // link.
    ASSERT_TRUE(QFile::link(victim, target));

    TStagedFile staged(folder.path(), QStringLiteral("lmtf7"), "transfer", 0600);
    staged.PublishReplacing(target);
    EXPECT_EQ(contentOf(victim), QByteArray("keep me"));
    EXPECT_TRUE(S_ISREG(entryOf(target).st_mode));
    EXPECT_EQ(contentOf(target), QByteArray("transfer"));
}

TEST_F(StagedFileTest, FailuresNameTheFileAndTheReason)
{
    const QString folderInTheWay = folder.path() + QStringLiteral("/lmtf8");
    ASSERT_TRUE(QDir().mkdir(folderInTheWay));
    TStagedFile staged(folder.path(), QStringLiteral("lmtf8"), "transfer", 0600);
    try {
        staged.PublishReplacing(folderInTheWay);
        ADD_FAILURE() << "a folder was replaced";
    } catch (const EQLXError& error) {
        // The reason is the system's text for the error, here the one for a directory standing in
        // the way.
        EXPECT_EQ(error.Message(), QStringLiteral("Cannot write file \"%1\": Is a directory").arg(folderInTheWay));
    }
    const QString missing = folder.path() + QStringLiteral("/missing");
    try {
        // A missing folder fails already when the staging file is written, and the message names
        // folder and name together.
        TStagedFile nowhere(missing, QStringLiteral("log"), "x", 0600);
        ADD_FAILURE() << "staged in a missing folder";
    } catch (const EQLXError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Cannot write file \"%1/log\": No such file or directory").arg(missing));
    }
}

} // namespace
} // namespace qlx::studio::test
