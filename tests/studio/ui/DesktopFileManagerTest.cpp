// The file manager seam hands the folder to the desktop as a file URL (a
// handler stands in for the desktop's file manager).
#include "studio/ui/DesktopFileManager.h"
#include "tests/support/QStringPrinter.h"

#include <QDesktopServices>
#include <QObject>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

} // namespace

TEST(DesktopFileManagerTest, ShowsTheFolderThroughTheDesktopsHandlerForFiles)
{
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
    qlx::studio::DesktopFileManager().ShowFolder(QStringLiteral("/data/log files/2024"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened[0].toLocalFile(), "/data/log files/2024");
}

#include "DesktopFileManagerTest.moc"
