#include "studio/app/ExperimentLogFiles.h"

#include "studio/model/QLXError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qlx::studio::test {
namespace {

const QDateTime At142305(QDate(2024, 1, 31), QTime(14, 23, 5));

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(ExperimentLogFiles, BatchFolderFollowsTheSplitOptionAndNeverLeavesTheLoggingFolder)
{
    const struct {
        const char* root;
        int option;
        const char* delivery;
        const char* time;
        const char* folder;
    } cases[] = {
        {"/data/log", 0, "D17", "08:15", "/data/log/"},
        {"/data/log/", 0, "", "", "/data/log/"},
        {"/data/l|og", 0, "", "", "/data/l|og/"},
        {"/data/log", 1, "D17", "08:15", "/data/log/20240131-142305/"},
        {"/data/log", 7, "", "", "/data/log/20240131-142305/"},
        {"/data/log", -1, "", "", "/data/log/20240131-142305/"},
        {"/data/l|og", 1, "", "", "/data/l_og/20240131-142305/"},
        {"/data/log", 2, "D17", "08:15", "/data/log/D17/0815/"},
        {"/data/log/", 2, "D17", "08:15:30", "/data/log/D17/081530/"},
        {"/data/log", 2, "D|17", "08:15", "/data/log/D_17/0815/"},
        {"/data/log", 2, "D<1>\"7\"", "08:15", "/data/log/D_1__7_/0815/"},
        {"/data/log", 2, "D\t17\r", "08:15", "/data/log/D_17_/0815/"},
        {"/data/log", 2, "..", "08:15", "/data/log/_/0815/"},
        {"/data/log", 2, ".", "..", "/data/log/_/_/"},
        {"/data/log", 2, "../../etc", "08:15", "/data/log/.._.._etc/0815/"},
        {"/data/log", 2, "a\\..\\b", "/0815", "/data/log/a_.._b/_0815/"},
        {"/data/log", 2, "...", "08:15", "/data/log/.../0815/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BatchLoggingDirectory(QString::fromLatin1(c.root), c.option, QString::fromLatin1(c.delivery),
                                        QString::fromLatin1(c.time), At142305),
                  QString::fromLatin1(c.folder))
            << c.root << " option " << c.option << " " << c.delivery << " " << c.time;
}

TEST(ExperimentLogFiles, LogNameIsTheTimeAndTheConfigurationNameMadeSafe)
{
    const struct {
        const char* configuration;
        const char* name;
    } cases[] = {
        {"Apple", "/log/20240131-142305-Apple.log"},
        {"a/b:c", "/log/20240131-142305-a_b_c.log"},
        {"../../x", "/log/20240131-142305-.._.._x.log"},
        {"..\\x", "/log/20240131-142305-.._x.log"},
        {"Pear *?<>|\"", "/log/20240131-142305-Pear ______.log"},
        {"", "/log/20240131-142305-.log"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExperimentLogFileName(QStringLiteral("/log/"), At142305, QString::fromLatin1(c.configuration)),
                  QString::fromLatin1(c.name))
            << c.configuration;
}

TEST(ExperimentLogFiles, ALogNeverReplacesAnotherButTakesTheNextSuffix)
{
    QTemporaryDir folder;
    const QString name = folder.path() + QStringLiteral("/20240131-142305-Apple.log");
    const QString names[] = {name, folder.path() + QStringLiteral("/20240131-142305-Apple-2.log"),
                             folder.path() + QStringLiteral("/20240131-142305-Apple-3.log")};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(WriteExperimentLog(name, {QStringLiteral("log %1").arg(i + 1), QString(), QStringLiteral("end")}),
                  names[i]);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(contentOf(names[i]), QByteArray("log ") + QByteArray::number(i + 1) + "\r\n\r\nend\r\n");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 3) << "nothing else left";
}

TEST(ExperimentLogFiles, ALogClearsTheStagingFilesOfLogsCutShort)
{
    QTemporaryDir folder;
    const QStringList cut{".20240131-142305-Apple.log.0a1b2c3d.tmp", ".20240131-142306-A very long configuration na.9f8e7d6c.tmp"};
    const QStringList kept{".hidden", "notes.tmp", ".x.log.0A1B2C3D.tmp", ".x.log.0a1b2c3.tmp"};
    for (const QString& name : cut + kept) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString log = WriteExperimentLog(folder.filePath("20240131-142307-Apple.log"), {QStringLiteral("log")});
    QStringList expected = kept;
    expected.append(QFileInfo(log).fileName());
    expected.sort();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
}

TEST(ExperimentLogFiles, AnUnwritableLogFailsWithTheReason)
{
    QTemporaryDir folder;
    const QString missing = folder.path() + QStringLiteral("/missing/x.log");
    try {
        WriteExperimentLog(missing, {QStringLiteral("x")});
        ADD_FAILURE() << "written into a missing folder";
    } catch (const EQLXError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Cannot write file \"%1\": No such file or directory").arg(missing));
    }
}

} // namespace
} // namespace qlx::studio::test
