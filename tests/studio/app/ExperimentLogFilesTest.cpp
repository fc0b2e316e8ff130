/*
 * Tests the helpers that name and write experiment logs. BatchLoggingDirectory builds a batch
 * folder under the logging root from the split option and the delivery and time codes.
 * ExperimentLogFileName builds a file name from a timestamp and the configuration name.
 * WriteExperimentLog writes lines to that name, or to the next free "-N" suffix if the name is
 * taken. Every case uses one fixed timestamp, so the expected paths are literal strings. The cases
 * check that unsafe characters become underscores, that each path component stays within 255 UTF-8
 * bytes, and that a failed write throws EQLXError carrying the system's reason.
 */
#include "studio/app/ExperimentLogFiles.h"

#include "studio/model/QLXError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qlx::studio::test {
namespace {

// The fixed time of every case; its formatted form is the date-time prefix in each expected folder
// and file name.
const QDateTime At142305(QDate(2024, 1, 31), QTime(14, 23, 5));

// A missing or unreadable file gives the marker "<missing>", so a comparison fails visibly instead
// of matching empty content.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(ExperimentLogFiles, BatchFolderFollowsTheSplitOptionAndNeverLeavesTheLoggingFolder)
{
    // Each row holds the logging root, the split option, the delivery code, the time code and the
    // expected folder, always with a trailing slash.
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
    // Option 0 ignores both codes and keeps the root as it is, even with '|'. Options 1, 7 and -1
    // add a timestamp subfolder and turn '|' in the root into '_'. Option 2 adds a delivery folder
    // and a time folder. The time loses its colons, and forbidden characters, control characters
    // and slashes become '_'. A component that is exactly "." or ".." becomes "_", while "..." and
    // an embedded ".." stay, since they are no whole component.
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

// Names the file system cannot take as they are: every log is still written,
// in a folder per code, each name readable and told apart by its hash.
TEST(ExperimentLogFiles, LongNamesAreShortenedSoEveryLogIsWritten)
{
    const QString umlauts = QString(200, QChar(0xE4)); // 400 bytes in UTF-8
    // Replacing each placeholder unit with the surrogate pair of a four-byte character gives 100
    // characters: 200 UTF-16 units and 400 UTF-8 bytes.
    const QString apples = QString(100, QChar(0xD83C)).replace(QChar(0xD83C), QStringLiteral("\U0001F34E"));
    const struct {
        const char* name;
        QString configuration;
        QString delivery;
        QString time;
    } cases[] = {
        {"a configuration name of 250 characters", QString(250, u'c'), "D17", "08:15"},
        {"a delivery code of 300 characters", "Apple", QString(300, u'd'), "08:15"},
        {"a time code of 300 characters", "Apple", "D17", QString(300, u't')},
        {"two-byte characters", umlauts, umlauts, "08:15"},
        {"four-byte characters", apples, apples, "08:15"},
    };
    for (const auto& c : cases) {
        QTemporaryDir root;
        // Option 2 makes both codes folder components, so each one must be shortened on its own.
        const QString folder = BatchLoggingDirectory(root.path(), 2, c.delivery, c.time, At142305);
        ASSERT_TRUE(folder.startsWith(root.path() + u'/')) << c.name;
        // Every component below the root must fit the 255-byte limit that common file systems set
        // for one name.
        for (const QString& part : folder.mid(root.path().size() + 1).split(u'/', Qt::SkipEmptyParts))
            EXPECT_LE(part.toUtf8().size(), 255) << c.name;
        ASSERT_TRUE(QDir().mkpath(folder)) << c.name;
        const QString name = ExperimentLogFileName(folder, At142305, c.configuration);
        const QString fileName = QFileInfo(name).fileName();
        // Five bytes stay free, so a duplicate suffix up to "-9999" still fits.
        EXPECT_LE(fileName.toUtf8().size() + 5, 255) << c.name << ": room for \"-9999\"";
        EXPECT_TRUE(fileName.startsWith("20240131-142305-")) << c.name;
        EXPECT_TRUE(fileName.endsWith(".log")) << c.name;
        // Shortening by bytes must stop at a character boundary; a split UTF-8 sequence would
        // decode as U+FFFD.
        EXPECT_FALSE(fileName.contains(QChar(0xFFFD))) << c.name << ": no character was cut in half";
        EXPECT_EQ(WriteExperimentLog(name, {"x"}), name) << c.name;
        // Writing to the same name again takes "-2" before ".log", which shows the shortened name
        // still has room for a suffix.
        EXPECT_EQ(WriteExperimentLog(name, {"y"}), name.chopped(4) + "-2.log") << c.name;
    }
}

TEST(ExperimentLogFiles, AShortenedNameKeepsItsBeginningAndATellingHash)
{
    // The two names share a 240-character prefix and differ only past the point where shortening
    // cuts.
    const QString first = QString(240, u'a') + QStringLiteral("first");
    const QString second = QString(240, u'a') + QStringLiteral("second");
    const QString one = ExperimentLogFileName(QStringLiteral("/log/"), At142305, first);
    const QString other = ExperimentLogFileName(QStringLiteral("/log/"), At142305, second);
    EXPECT_NE(one, other);
    EXPECT_EQ(one, ExperimentLogFileName(QStringLiteral("/log/"), At142305, first)) << "the same name every time";
    // The shortened name keeps at least 200 characters of the configuration after the 16-character
    // time prefix, then a '~'. It differs between the two inputs and is the same on every call.
    EXPECT_TRUE(QFileInfo(one).fileName().startsWith("20240131-142305-" + QString(200, u'a')));
    EXPECT_TRUE(QFileInfo(one).fileName().contains(u'~'));
    // The 16-character prefix, 230 characters and ".log" make 250 bytes; with five bytes of suffix
    // room that is exactly 255, so nothing is cut.
    EXPECT_EQ(ExperimentLogFileName(QStringLiteral("/log/"), At142305, QString(230, u'a')),
              "/log/20240131-142305-" + QString(230, u'a') + ".log")
        << "a name that fits stays as it is";
}

TEST(ExperimentLogFiles, ALogNeverReplacesAnotherButTakesTheNextSuffix)
{
    QTemporaryDir folder;
    const QString name = folder.path() + QStringLiteral("/20240131-142305-Apple.log");
    const QString names[] = {name, folder.path() + QStringLiteral("/20240131-142305-Apple-2.log"),
                             folder.path() + QStringLiteral("/20240131-142305-Apple-3.log")};
    // Three writes to one name: the first keeps it, and the later ones take "-2" and "-3" instead
    // of overwriting.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(WriteExperimentLog(name, {QStringLiteral("log %1").arg(i + 1), QString(), QStringLiteral("end")}),
                  names[i]);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(contentOf(names[i]), QByteArray("log ") + QByteArray::number(i + 1) + "\r\n\r\nend\r\n");
    // Hidden files are listed too, so a leftover staging file would raise the count.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 3) << "nothing else left";
}

TEST(ExperimentLogFiles, ALogClearsTheStagingFilesOfLogsCutShort)
{
    QTemporaryDir folder;
    // Staging names as a cut-short write leaves them: a leading dot, the log name (maybe
    // truncated), a dot, eight lower-case hex digits and ".tmp".
    const QStringList cut{".20240131-142305-Apple.log.0a1b2c3d.tmp", ".20240131-142306-A very long configuration na.9f8e7d6c.tmp"};
    // Near misses that must survive: a plain hidden file, a ".tmp" without the leading dot,
    // upper-case hex, and only seven hex digits.
    const QStringList kept{".hidden", "notes.tmp", ".x.log.0A1B2C3D.tmp", ".x.log.0a1b2c3.tmp"};
    for (const QString& name : cut + kept) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Writing any log into the folder removes the matching staging files and nothing else.
    const QString log = WriteExperimentLog(folder.filePath("20240131-142307-Apple.log"), {QStringLiteral("log")});
    QStringList expected = kept;
    expected.append(QFileInfo(log).fileName());
    expected.sort();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
}

TEST(ExperimentLogFiles, AnUnwritableLogFailsWithTheReason)
{
    QTemporaryDir folder;
    // The parent folder does not exist, so opening the file fails.
    const QString missing = folder.path() + QStringLiteral("/missing/x.log");
    try {
        WriteExperimentLog(missing, {QStringLiteral("x")});
        ADD_FAILURE() << "written into a missing folder";
    } catch (const EQLXError& error) {
        // The message quotes the path and then appends the system's error text.
        EXPECT_EQ(error.Message(), QStringLiteral("Cannot write file \"%1\": No such file or directory").arg(missing));
    }
}

} // namespace
} // namespace qlx::studio::test
