// The Qt file dialogs behind the seam, answered on the offscreen platform.
#include "studio/ui/QtFileDialogs.h"
#include "tests/studio/ui/ModalWindow.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qlx::studio;
using namespace qlx::studio::test;

namespace {

// Each test gets a fresh temporary folder under the test home with a subfolder named "chosen".
class FileDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("chosen")));
    }
    // QTemporaryDir replaces the XXXXXX with a unique part and removes the folder when the fixture
    // is destroyed.
    QTemporaryDir folder{qlx::test::testHome() + QStringLiteral("/dialogs-XXXXXX")};
};

} // namespace

TEST_F(FileDialogsTest, FolderPickerOpensWhereAskedAndReturnsTheChosenFolderOrNone)
{
    QtFolderPicker picker;
    QString title, start, okLabel;
    whileShown<QFileDialog>([&](QFileDialog& dialog) {
        title = dialog.windowTitle();
        start = dialog.directory().absolutePath();
        okLabel = dialog.labelText(QFileDialog::Accept);
        EXPECT_EQ(dialog.fileMode(), QFileDialog::Directory);
        EXPECT_TRUE(dialog.testOption(QFileDialog::ShowDirsOnly));
        // Selecting the subfolder and then accepting through invokeMethod stands for the user's
        // choice; accept is a slot of the dialog.
        dialog.selectFile(folder.filePath(QStringLiteral("chosen")));
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    const std::optional<QString> chosen =
        picker.PickFolder(QStringLiteral("Please select logging directory"), folder.path(), QStringLiteral("Use"));
    ASSERT_TRUE(chosen.has_value());
    // Both paths are compared in absolute form.
    EXPECT_EQ(QDir(*chosen).absolutePath(), folder.filePath(QStringLiteral("chosen")));
    EXPECT_EQ(title, "Please select logging directory");
    EXPECT_EQ(start, QDir(folder.path()).absolutePath());
    EXPECT_EQ(okLabel, "Use");

    // Rejecting the dialog makes PickFolder return no value.
    whileShown<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(picker.PickFolder(QStringLiteral("Pick"), folder.path()).has_value());
}

TEST_F(FileDialogsTest, SaveDialogOffersTheDefaultNameAndAddsItsExtension)
{
    QtSaveFileDialog saver;
    QStringList filters;
    QString offered;
    whileShown<QFileDialog>([&](QFileDialog& dialog) {
        filters = dialog.nameFilters();
        // The first selected file shows the default name the dialog was opened with.
        offered = dialog.selectedFiles().value(0);
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        // The name is chosen without an extension, and the result comes back with .csv added,
        // inside the folder.
        dialog.selectFile(QStringLiteral("series"));
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    const std::optional<QString> chosen =
        saver.PickSaveFileName(QStringLiteral("Export"), QStringLiteral("summary.csv"),
                               QStringLiteral("CSV files (*.csv)"), folder.path());
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, folder.filePath(QStringLiteral("series.csv")));
    EXPECT_EQ(filters, QStringList{"CSV files (*.csv)"});
    EXPECT_EQ(QFileInfo(offered).fileName(), "summary.csv");

    whileShown<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    // The empty optional converts to false; here the call passes an empty filter.
    EXPECT_FALSE(saver.PickSaveFileName(QStringLiteral("Export"), QStringLiteral("a.csv"), {}, folder.path()));
}
