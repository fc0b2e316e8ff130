// The curve grows on screen while the probe goes into the fruit: the real
// window and execution dialog, the build's driver library, qlx-sim sending
// at 9600 baud. Under Xvfb the screen's pictures go to QLX_SCREENSHOT_DIR.
#include "studio/model/UQLXMeasurement.h"
#include "studio/ui/MeasurementChartView.h"
#include "studio/ui/MeasurementExecutionWindow.h"
#include "studio/ui/SummaryChartView.h"
#include "tests/studio/workbench/WorkbenchOnSimulator.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

namespace qlx::studio::test {
namespace {

TEST_F(WorkbenchOnSimulator, ScreenshotsOfTheCurveGrowingAt9600Baud)
{
    // A 4 mm reading: about 200 samples, 2.5 s on the line.
    startWorkbench({"--pacing", "9600", "--fruit", "apple", "--seed", "4", "--distance", "40"}, 3);
    // The screen as the user sees it; the windows' own pictures where there is none.
    const auto picture = [this](QWidget* dialog) {
        return QGuiApplication::platformName() == "xcb" ? QGuiApplication::primaryScreen()->grabWindow(0).toImage()
                                                        : screenPicture(dialog);
    };
    QtChartSeries& curve = *window->measurementChart().lines()[0];
    std::vector<double> drawnTo; // mm, each time the dialog was seen open with a curve
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<MeasurementExecutionWindow*>(QApplication::activeModalWidget());
        if (!dialog || !curve.hasPoints())
            return;
        const double to = curve.extent().maxX;
        if (!drawnTo.empty() && to <= drawnTo.back())
            return;
        drawnTo.push_back(to);
        // The offscreen platform's screen (800 x 600) is smaller than the
        // smallest the workbench is made for; the window does not fit there.
        const QRect chart(window->measurementChart().mapToGlobal(QPoint(0, 0)), window->measurementChart().size());
        if (dialog->screen()->size().width() >= 1366 && dialog->screen()->size().height() >= 768) {
            EXPECT_FALSE(dialog->frameGeometry().intersects(chart)) << "the dialog hides the chart";
        }
        if (drawnTo.size() == 3)
            saveScreenshot(picture(dialog), "workbench-curve-growing-1.png");
        if (drawnTo.size() == 12)
            saveScreenshot(picture(dialog), "workbench-curve-growing-2.png");
    });
    watch.start(100);
    click("BitBtnOneMeasurement");
    watch.stop();

    ASSERT_EQ(form().MeasurementSeries().size(), 1u);
    EXPECT_GE(drawnTo.size(), 12u) << "the curve grew in steps while the dialog was open";
    window->measurementChart().flush();
    window->summaryChart().flush();
    const TDataPoints& finished = form().MeasurementSeries()[0]->DataPoints();
    EXPECT_FLOAT_EQ(float(curve.extent().maxX), finished.back().Deflection) << "the finished curve replaced it";
    EXPECT_TRUE(window->measurementChart().lines()[1]->hasPoints()) << "with its regression line";
    EXPECT_EQ(window->summaryChart().LineCount(), 1);
    QCoreApplication::processEvents();
    saveScreenshot(picture(nullptr), "workbench-curve-finished.png");
}

} // namespace
} // namespace qlx::studio::test
