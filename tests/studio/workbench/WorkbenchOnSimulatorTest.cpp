// The workbench end to end: its window, the driver library of the build,
// the execution dialog and qlx-sim on a pseudo-terminal.
#include "studio/model/UQLXMeasurement.h"
#include "studio/ui/CategoryPanel.h"
#include "studio/ui/MeasurementChartView.h"
#include "studio/ui/SummaryChartView.h"
#include "tests/studio/workbench/WorkbenchOnSimulator.h"

#include <QApplication>
#include <QLabel>
#include <QLineSeries>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace qlx::studio::test {
namespace {

// This is the exact text of the question expected once a series starts; the recorder's answer lets
// the series go on.
const char* const GoOnWithoutLumora = "Lumora is currently not running! Do you want to go on without Lumora?";

QString statusText(QLXStudioMainWindow& window)
{
    // The text of the window's QLabel named StatusBar is compared below with "QLX connected" and
    // "QLX not connected".
    return window.findChild<QLabel*>(QStringLiteral("StatusBar"))->text();
}

// Every fruit ran the three evaluations on a curve with a maximum above 0.
void expectMeasured(const TQLXStudioMainForm& form, std::size_t fruits)
{
    // A failing ASSERT in this void helper returns only from the helper; the calling test goes on,
    // marked as failed.
    ASSERT_EQ(form.MeasurementSeries().size(), fruits);
    for (const auto& measurement : form.MeasurementSeries()) {
        // A fruit counts as measured only with more than 10 points on its curve.
        EXPECT_GT(measurement->DataPointsCount(), 10);
        ASSERT_EQ(measurement->Evaluations().size(), 3u);
        // The maximum force is the first value of the first evaluation, read as text; text that
        // does not parse as a number gives 0.0 and fails the check.
        const QString maxForce = measurement->Evaluations()[0]->GetValues()[0].Value.Text();
        EXPECT_GT(maxForce.toDouble(), 0.0) << maxForce.toStdString();
    }
}

TEST_F(WorkbenchOnSimulator, OneFruitThenASeriesOfThree)
{
    // The default simulator options are used, with a series of 3 fruits.
    startWorkbench({}, 3);
    EXPECT_EQ(statusText(*window), "QLX connected");

    click("BitBtnOneMeasurement");
    expectMeasured(form(), 1);
    // One fruit raises no message at all; on failure the recorded texts are printed joined.
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join('\n').toStdString();
    click("BitBtnClearMeasurements");
    EXPECT_TRUE(form().MeasurementSeries().empty());

    click("BitBtnAllMeasurements");
    expectMeasured(form(), 3);
    // The recorder holds exactly these two texts, in this order, for the clearing and the series
    // together.
    EXPECT_EQ(messageTexts(), (QStringList{"Are you sure that you want to clear your measurements?", GoOnWithoutLumora}));
    EXPECT_EQ(form().AllMeasurementsState(), TQLXStudioMainForm::msNotRunning);
    window->summaryChart().flush();
    // One summary line per fruit. Line i is named "#i+1" and ends at that measurement's last
    // deflection.
    ASSERT_EQ(window->summaryChart().LineCount(), 3);
    for (int line = 0; line < 3; ++line) {
        QLineSeries* series = window->summaryChart().lines()[std::size_t(line)]->series();
        EXPECT_EQ(series->name(), QString("#%1").arg(line + 1));
        const TDataPoints& curve = form().MeasurementSeries()[std::size_t(line)]->DataPoints();
        ASSERT_GT(series->count(), 1);
        EXPECT_FLOAT_EQ(series->at(series->count() - 1).x(), curve.back().Deflection) << "drawn to its end";
    }
    // After the series, the panel's accessible name carries the fruit counter and the fruits to
    // measure.
    EXPECT_EQ(window->panel(TCategoryPanel::Measurement).accessibleName(),
              "MEASUREMENT | Fruit 3 of 3 | Fruits to measure: 3");
    EXPECT_EQ(statusText(*window), "QLX connected");
    EXPECT_TRUE(child("BitBtnOneMeasurement")->isEnabled());
    EXPECT_TRUE(window->panel(TCategoryPanel::DeviceControl).isCollapsed());
}

TEST_F(WorkbenchOnSimulator, UnpluggingTheInstrumentIsReported)
{
    // No measurement runs here; the count of 3 only sets up the form.
    startWorkbench({}, 3);
    // Only a link the watcher has seen open can be reported lost.
    ASSERT_TRUE(waitFor([&] { return watcher->Thread().QLXConnectionState() == TQLXWatcherThread::csConnected; }));
    // The switch-off must lead to the lost-connection message within waitFor's default of 15 s.
    instrument.SwitchOff();
    ASSERT_TRUE(waitFor([&] { return messageTexts().contains("Connection to QLX lost! Please check your device."); }))
        << messageTexts().join('\n').toStdString();
    // Without the link, the status reads not connected and both measurement buttons are disabled.
    EXPECT_EQ(statusText(*window), "QLX not connected");
    EXPECT_FALSE(child("BitBtnOneMeasurement")->isEnabled());
    EXPECT_FALSE(child("BitBtnAllMeasurements")->isEnabled());
}

TEST_F(WorkbenchOnSimulator, ScreenshotsOfASeriesOfFiveAndOfTheLockedPanels)
{
    // Each reading starts 700 ms after its command, which gives the 100 ms timer several ticks
    // during every fruit.
    startWorkbench({"--start-delay", "700", "--fruit", "apple", "--seed", "4"}, 5);
    bool lockedSeen = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        // The checks run once: only when a modal dialog is up and exactly two fruits are done,
        // that is, during the third.
        if (lockedSeen || !dialog || form().MeasurementSeries().size() != 2)
            return;
        lockedSeen = true; // the third fruit is being measured
        EXPECT_TRUE(window->panel(TCategoryPanel::DeviceControl).isCollapsed());
        EXPECT_FALSE(window->panel(TCategoryPanel::DeviceControl).isEnabled());
        EXPECT_FALSE(window->panel(TCategoryPanel::Configuration).isEnabled());
        EXPECT_FALSE(child("BitBtnOneMeasurement")->isEnabled());
        EXPECT_FALSE(child("BitBtnClearMeasurements")->isEnabled());
        // "Pause" is the form's to offer, but no click reaches the window
        // under the modal dialog: it shows disabled until the dialog is gone.
        EXPECT_TRUE(form().BitBtnAllMeasurements.Enabled) << "Pause";
        EXPECT_FALSE(child("BitBtnAllMeasurements")->isEnabled()) << "under the modal dialog";
        saveScreenshot(screenPicture(dialog), "workbench-measuring.png");
    });
    watch.start(100);
    // The click returns only after the whole series of five, so the timer is stopped afterwards.
    click("BitBtnAllMeasurements");
    watch.stop();
    // If this is false, the timer never saw the dialog while the third fruit was being measured.
    EXPECT_TRUE(lockedSeen);
    expectMeasured(form(), 5);
    window->measurementChart().flush();
    window->summaryChart().flush();
    QCoreApplication::processEvents();
    // There are five summary lines, one for each fruit of the series.
    EXPECT_EQ(window->summaryChart().LineCount(), 5);
    saveScreenshot(screenPicture(nullptr), "workbench-series-of-five.png");
}

} // namespace
} // namespace qlx::studio::test
