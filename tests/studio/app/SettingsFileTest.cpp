// The settings file on disk and the messages the user sees about it.
#include "studio/app/SettingsFileActions.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/RecordingMessagePresenter.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <sys/stat.h>

namespace qlx::studio::test {
namespace {

using qlx::test::ScopedRecordingPresenter;

// Three distinct folders, so that a mix-up between machine, shared and user locations shows up in
// the expected paths.
const TKnownFolders Folders{"/machine/config", "/shared/docs", "/home/lab/docs"};
const QString LoadWarning = "Failed to load application settings file! Using standard settings.";
// Ends with a space because the reason text follows directly, as the failed-write test checks.
const QString SaveError = "Failed to save application settings! ";

class SettingsFileTest : public ::testing::Test {
protected:
    // The ASSERT only returns from this helper, so a failed open does not stop the calling test by
    // itself.
    void WriteBytes(const QByteArray& bytes) const
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // The open result is ignored; a file that cannot be opened reads as an empty array.
    static QByteArray Read(const QString& name)
    {
        QFile file(name);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
    // Size and head of a regular file, without opening anything else.
    static QByteArray Fingerprint(const QString& name)
    {
        // Checking for a regular file first keeps the folder and pipe cases from being opened.
        // Opening a FIFO for reading blocks until a writer appears.
        if (!QFileInfo(name).isFile())
            return {};
        QFile file(name);
        file.open(QIODevice::ReadOnly);
        // At most 65536 bytes are read, so the sparse 100 MB case is compared by its size plus its
        // head rather than read whole.
        return QByteArray::number(file.size()) + ':' + file.read(1 << 16);
    }
    QStringList Entries() const
    {
        // System is included so that a pipe is listed as well; "." and ".." are left out.
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    }
    QString Aside() const
    {
        const QStringList kept = QDir(dir.path()).entryList({"settings.ini.unreadable-*"}, QDir::Files);
        // Only exactly one put-aside copy yields its path. Zero copies or several copies both give
        // an empty string, which fails the check in the caller.
        return kept.size() == 1 ? dir.filePath(kept.front()) : QString();
    }

    ScopedRecordingPresenter messages;
    QTemporaryDir dir;
    // Initialised after dir because dir is declared first, so filePath already refers to the
    // temporary folder.
    QString path = dir.filePath("settings.ini");
};

// Something in place of settings.ini that is not its text.
struct BadFile {
    const char* name;
    std::function<void(const QString&)> make;
    bool replaceable; // a file a save may put aside; else the save fails
    const char* details; // the reason under the warning; %1 stands for the path
};

// The first three cases are regular files that a save may move aside. The folder and the pipe
// cannot be replaced, so saving over them must fail.
const BadFile BadFiles[] = {
    {"binary bytes",
     [](const QString& path) {
         QFile file(path);
         file.open(QIODevice::WriteOnly);
         // The length 16 is passed explicitly so that the embedded zero bytes are written too; a
         // plain C string would stop at the first zero.
         file.write(QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
     },
     true, "The file holds control characters: it is not a text file."},
    {"text that is not UTF-8",
     [](const QString& path) {
         QFile file(path);
         file.open(QIODevice::WriteOnly);
         file.write("[DATA]\r\nCustomDataDirectory=C:\\M\xFCnster\r\n");
     },
     true, "The file is not UTF-8 text."},
    {"100 MB of garbage",
     [](const QString& path) {
         QFile file(path);
         file.open(QIODevice::WriteOnly);
         file.write("[DATA]\nDataDirectoryOption=1\n\x01\x02garbage");
         // Resizing to 100 << 20 gives 104857600 bytes, the exact count the expected details
         // report against the 1 MiB limit.
         file.resize(100 << 20); // sparse: no disk needed
     },
     true, "\"%1\" is too large for a settings file (104857600 bytes; at most 1 MiB)."},
    {"a folder", [](const QString& path) { QDir().mkpath(path + "/inside"); }, false, "\"%1\" is a folder, not a file."},
    {"a pipe", [](const QString& path) { ::mkfifo(QFile::encodeName(path).constData(), 0600); }, false,
     "\"%1\" is not a file."},
};

TEST_F(SettingsFileTest, ABadFileGivesTheWarningAndTheDefaultsAndStaysUntilTheUserChangesASetting)
{
    for (const BadFile& bad : BadFiles) {
        SCOPED_TRACE(bad.name);
        // The folder is cleared and recreated for each case, so a put-aside copy or folder from an
        // earlier case cannot disturb Entries or Aside.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        bad.make(path);
        const QByteArray before = Fingerprint(path);
        messages->clear();

        TQLXStudioSettings settings(Folders);
        EXPECT_FALSE(LoadSettings(settings, path));
        ASSERT_EQ(messages->count(), 1);
        const UserMessage warning = messages->shown().front();
        EXPECT_EQ(warning.text, LoadWarning);
        // The %1 placeholder in the details is filled with the settings path; the first two cases
        // have no placeholder.
        EXPECT_EQ(warning.details, QString::fromUtf8(bad.details).arg(path));
        EXPECT_EQ(warning.icon, MessageIcon::Warning);
        EXPECT_EQ(warning.buttons, MessageButtons::OK);
        // Option 0 and 5 fruits are the defaults, showing that nothing from the bad file was
        // taken.
        EXPECT_EQ(settings.DataDirectoryOption(), 0);
        EXPECT_EQ(settings.FruitsToMeasure(), 5);
        EXPECT_TRUE(settings.LoadFailed());

        // The program's own fallback save leaves the file alone.
        EXPECT_TRUE(SaveSettingsUnlessLoadFailed(settings, path));
        EXPECT_EQ(Entries(), QStringList{"settings.ini"});
        EXPECT_EQ(Fingerprint(path), before);

        // A change by the user writes the settings.
        messages->clear();
        settings.SetFruitsToMeasure(9);
        if (bad.replaceable) {
            // A save that the user asked for replaces the bad file and clears LoadFailed. It keeps
            // the old bytes under a name starting with settings.ini.unreadable-, and reloading
            // reads the 9 back.
            EXPECT_TRUE(SaveSettings(settings, path));
            EXPECT_EQ(messages->count(), 0);
            EXPECT_FALSE(settings.LoadFailed());
            ASSERT_FALSE(Aside().isEmpty()) << "the unreadable file was not kept";
            EXPECT_EQ(Fingerprint(Aside()), before);
            TQLXStudioSettings reloaded(Folders);
            EXPECT_TRUE(LoadSettings(reloaded, path));
            EXPECT_EQ(reloaded.FruitsToMeasure(), 9);
        } else {
            // The folder and pipe cases give one error message. No copy or temporary file appears
            // next to settings.ini.
            EXPECT_FALSE(SaveSettings(settings, path));
            ASSERT_EQ(messages->count(), 1);
            EXPECT_TRUE(messages->shown().front().text.startsWith(SaveError));
            EXPECT_EQ(messages->shown().front().icon, MessageIcon::Error);
            EXPECT_EQ(Entries(), QStringList{"settings.ini"});
        }
    }
}

TEST_F(SettingsFileTest, AMissingFileIsNoFailure)
{
    TQLXStudioSettings settings(Folders);
    // A missing file counts as success, with no message and LoadFailed left clear.
    EXPECT_TRUE(LoadSettings(settings, path));
    EXPECT_EQ(messages->count(), 0);
    EXPECT_FALSE(settings.LoadFailed());
}

using qlx::test::FileSizeLimit;

TEST_F(SettingsFileTest, AFailedWriteLeavesTheOldFileWhole)
{
    TQLXStudioSettings settings(Folders);
    ASSERT_TRUE(SaveSettings(settings, path));
    const QByteArray good = Read(path);

    // A 4096-character name makes the file larger than the 1024-byte limit below, so the write
    // fails partway.
    settings.SetLastActiveQLXMeasurementConfigurationName(QString(4096, u'x'));
    {
        // The limit holds only inside this block, so the checks after it run without the limit.
        const FileSizeLimit full(1024);
        EXPECT_FALSE(SaveSettings(settings, path));
    }
    ASSERT_EQ(messages->count(), 1);
    EXPECT_TRUE(messages->shown().front().text.startsWith(SaveError + "Cannot write file \"" + path + "\": "))
        << messages->shown().front().text.toStdString();
    // The earlier good file is still byte for byte the same, and no temporary file is left next to
    // it.
    EXPECT_EQ(Read(path), good);
    EXPECT_EQ(Entries(), QStringList{"settings.ini"}) << "a temporary file was left behind";
}

TEST_F(SettingsFileTest, AFailedWriteOverAnUnreadableFilePutsItBack)
{
    // Zero and other control bytes make the file unreadable, so the save first moves it aside
    // before writing.
    WriteBytes(QByteArray("\0\1\2", 3));
    TQLXStudioSettings settings(Folders);
    settings.SetLastActiveQLXMeasurementConfigurationName(QString(4096, u'x'));
    {
        const FileSizeLimit full(1024);
        EXPECT_FALSE(SaveSettings(settings, path));
    }
    // After the failed write, the original bytes are back under settings.ini and no unreadable-
    // copy remains.
    EXPECT_EQ(Read(path), QByteArray("\0\1\2", 3));
    EXPECT_EQ(Entries(), QStringList{"settings.ini"});
}

TEST_F(SettingsFileTest, AValueTheFileCannotCarryFailsTheSaveWithItsReason)
{
    TQLXStudioSettings settings(Folders);
    settings.SetLoggingDirectory("/logs\nmore");
    // A line break in a value fails the save before any file is created, and the message names the
    // key.
    EXPECT_FALSE(SaveSettings(settings, path));
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->shown().front().text,
              SaveError + "The value of LoggingDirectory holds a line break or a control character.");
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(SettingsFileTest, FoldersAreMadeWithTheirParentsOrTheUserIsTold)
{
    // Intermediate folders a and b do not exist yet, so both calls must create parents.
    EXPECT_TRUE(CreateAppSettingsFolder(dir.filePath("a/b/Brenlow/QLXStudio/")));
    EXPECT_TRUE(QFileInfo(dir.filePath("a/b/Brenlow/QLXStudio")).isDir());
    EXPECT_TRUE(EnsureDataDirectory(dir.filePath("a/b/Brenlow/QLXStudio/")));
    EXPECT_EQ(messages->count(), 0);

    // A regular file at path blocks every folder below it, so both calls fail and each shows its
    // own error.
    WriteBytes("a file where a folder should be");
    EXPECT_FALSE(CreateAppSettingsFolder(path + "/Brenlow/QLXStudio/"));
    EXPECT_FALSE(EnsureDataDirectory(path + "/data/"));
    ASSERT_EQ(messages->count(), 2);
    EXPECT_EQ(messages->shown()[0].text, "Failed to create application folder in common application data folder!");
    EXPECT_EQ(messages->shown()[0].icon, MessageIcon::Error);
    EXPECT_EQ(messages->shown()[1].text, "Failed to create application data folder \"" + path + "/data/\"!");
    EXPECT_EQ(messages->shown()[1].icon, MessageIcon::Error);
}

TEST(KnownFoldersTest, LinuxMapping)
{
    const QString home = qlx::test::testHome();
    const TKnownFolders folders = PlatformKnownFolders();
    // On this platform both documents folders map to the same home Documents folder, so options 0
    // and 1 yield the same data path.
    EXPECT_EQ(folders.CommonAppData, home + "/.config");
    EXPECT_EQ(folders.CommonDocuments, home + "/Documents");
    EXPECT_EQ(folders.UserDocuments, home + "/Documents");

    // A default-constructed settings object uses the platform folders, so its paths follow the
    // test home above.
    const TQLXStudioSettings settings;
    EXPECT_EQ(settings.SettingsFilename(), home + "/.config/Brenlow/QLXStudio/settings.ini");
    EXPECT_EQ(settings.DataDirectory(), home + "/Documents/Brenlow/QLXStudio/");
    EXPECT_EQ(settings.LoggingDirectory(), home + "/Documents/Brenlow/QLXStudio/log/");
}

} // namespace
} // namespace qlx::studio::test
