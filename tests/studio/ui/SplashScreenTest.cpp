// The start-up window: its size, its texts and the status shown at once.
#include "studio/ui/UQLXStudioSplashScreenForm.h"

#include <QDir>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace qlx::studio {
namespace {

TEST(SplashScreenTest, ShowsTheStatusAndTheVersion)
{
    // The version given here appears after "QLXStudio " in the version label, as the check on the
    // version text below shows.
    TQLXStudioSplashScreenForm splash(QStringLiteral("11.8.18.0"));
    splash.show();
    // The size, fonts and texts are read only once the platform has exposed the window; if it
    // never is, the test stops here.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
    EXPECT_EQ(splash.size(), QSize(600, 385));
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(splash.LblStatus()->text(), "Initializing...");
    EXPECT_EQ(splash.LblAppVersion()->text(), "QLXStudio 11.8.18.0");
    EXPECT_EQ(splash.LblStatus()->font().pixelSize(), 32);
    EXPECT_EQ(splash.LblAppVersion()->font().pixelSize(), 13);
    EXPECT_EQ(splash.LblStatus()->parentWidget()->height(), 289);
    // The status label shows the new text straight after the call, with no events processed in
    // between.
    splash.UpdateStatus(QStringLiteral("CONNECTING TO QLX. PLEASE WAIT..."));
    EXPECT_EQ(splash.LblStatus()->text(), "CONNECTING TO QLX. PLEASE WAIT...");
    const QString folder = qEnvironmentVariable("QLX_SCREENSHOT_DIR");
    // A picture is saved only when QLX_SCREENSHOT_DIR is set and not empty, and mkpath creates
    // that folder first.
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        EXPECT_TRUE(splash.grab().save(folder + "/splash.png"));
    }
}

} // namespace
} // namespace qlx::studio
