// Where the main window was and where file dialogs open: the placement's
// own section of the settings file beside everything else the file holds,
// the placement fitted to a smaller screen, and the dialogs' start folders.
#include "studio/app/ExistingFolder.h"
#include "studio/app/MainWindowPlacement.h"
#include "studio/model/QLXError.h"
#include "tests/support/FileBytes.h"
#include "tests/support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qlx::studio::test {
namespace {

using qlx::test::fileBytes;
using qlx::test::writeBytes;

class MainWindowPlacementTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    const QString settings = folder.filePath("QLXStudio.ini");
    const TMainWindowPlacement placement{QRect(40, 30, 1100, 700), false, true, false};
};

// The settings' own keys, a section of another program and comments stay as
// they are, byte for byte, whatever the placement section holds before.
TEST_F(MainWindowPlacementTest, ThePlacementHasASectionOfItsOwnAndLeavesTheRestByteForByte)
{
    const struct {
        const char* name;
        QByteArray before;
        QByteArray placementBefore; // the part of the file the placement may rewrite
    } cases[] = {
        {"settings and a foreign section, no placement yet",
         "[SETTINGS]\r\nDataDirectory=/home/lab/QLX Data\r\nUseLumora=1\r\n\r\n"
         "; kept by the lab's own tool\r\n[LabTool]\r\nLast=x=y;  spaced  \r\n",
         ""},
        {"an older placement between the others",
         "[SETTINGS]\r\nLoggingDirectory=C:\\logs\r\n\r\n", "[MAINWINDOW]\r\nLeft=3\r\nTop=4\r\nWidth=800\r\n"},
        {"an empty file", "", ""},
    };
    for (const auto& c : cases) {
        const QByteArray foreignTail = "[Other]\r\nKey = Value with blanks \r\n";
        writeBytes(settings, c.before + c.placementBefore + (c.placementBefore.isEmpty() ? QByteArray() : foreignTail));
        WriteMainWindowPlacement(settings, placement);
        const QByteArray after = fileBytes(settings);
        EXPECT_TRUE(after.startsWith(c.before)) << c.name << "\n" << after.toStdString();
        if (!c.placementBefore.isEmpty()) {
            EXPECT_TRUE(after.contains(foreignTail)) << c.name << "\n" << after.toStdString();
        }
        EXPECT_EQ(after.count("[MAINWINDOW]"), 1) << c.name;
        EXPECT_EQ(ReadMainWindowPlacement(settings), placement) << c.name;

        // Written again unchanged, the file stays as it is.
        WriteMainWindowPlacement(settings, placement);
        EXPECT_EQ(fileBytes(settings), after) << c.name;
    }
}

TEST_F(MainWindowPlacementTest, NoUsablePlacementMeansTheWindowsOwnSize)
{
    const struct {
        const char* name;
        QByteArray contents;
    } cases[] = {
        {"no section", "[SETTINGS]\r\nUseLumora=1\r\n"},
        {"no height", "[MAINWINDOW]\r\nLeft=1\r\nTop=2\r\nWidth=800\r\n"},
        {"a size of nothing", "[MAINWINDOW]\r\nWidth=0\r\nHeight=-5\r\n"},
        {"not a number", "[MAINWINDOW]\r\nWidth=wide\r\nHeight=600\r\n"},
        {"not text", QByteArray("[MAINWINDOW]\0\x01\x02", 16)},
    };
    for (const auto& c : cases) {
        writeBytes(settings, c.contents);
        EXPECT_EQ(ReadMainWindowPlacement(settings), std::nullopt) << c.name;
    }
    EXPECT_EQ(ReadMainWindowPlacement(folder.filePath("missing.ini")), std::nullopt);
}

TEST_F(MainWindowPlacementTest, AFileThatCannotBeReadIsLeftUntouched)
{
    const QByteArray binary("\x7f" "ELF\0\0\0\x01", 8);
    writeBytes(settings, binary);
    EXPECT_THROW(WriteMainWindowPlacement(settings, placement), EQLXError);
    EXPECT_EQ(fileBytes(settings), binary);
}

// A window saved on a larger or a second screen comes back whole, its title
// bar within reach; one that fits stays where it was.
TEST(FittedToDesktopTest, MovesAndShrinksAsLittleAsNeeded)
{
    const QSize frame(2, 30);
    const QSize minimum(800, 560);
    const QRect desktop(0, 0, 1366, 738);
    const struct {
        const char* name;
        QRect saved;
        QRect expected;
    } cases[] = {
        {"fits", QRect(40, 30, 1000, 650), QRect(40, 30, 1000, 650)},
        {"right of the screen", QRect(1800, 30, 1000, 650), QRect(364, 30, 1000, 650)},
        {"above and left of it", QRect(-300, -50, 1000, 650), QRect(0, 0, 1000, 650)},
        {"larger than the screen", QRect(0, 0, 1900, 1100), QRect(0, 0, 1364, 708)},
        {"smaller than the least size", QRect(10, 10, 300, 200), QRect(10, 10, 800, 560)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FittedToDesktop(c.saved, frame, desktop, minimum), c.expected) << c.name;
}

// Dialogs open where the files are, never in the folder the program was
// started from.
TEST(DialogStartFolderTest, TheFolderElseTheFallbackElseTheNearestThatExists)
{
    QTemporaryDir root;
    const QString logs = root.filePath("logs");
    const QString data = root.filePath("data");
    QDir().mkpath(logs);
    QDir().mkpath(data);
    const struct {
        const char* name;
        QString folder;
        QString fallback;
        QString expected;
    } cases[] = {
        {"the folder", logs, data, logs},
        {"no folder yet: the fallback", QString(), data, data},
        {"the folder is gone: the fallback", logs + "/2024/gone", data, data},
        {"both gone: nearest above the folder", logs + "/gone", data + "/gone", logs},
        {"a relative folder is never the working folder", "logs/series", data, data},
        {"relative and nothing else", "logs/series", QString(), QString()},
        {"nothing at all", QString(), QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DialogStartFolder(c.folder, c.fallback), QDir::cleanPath(c.expected)) << c.name;
}

} // namespace
} // namespace qlx::studio::test
