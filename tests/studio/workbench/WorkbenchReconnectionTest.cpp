// The workbench and the driver library when the instrument goes and comes
// back during a series, and the driver's own message boxes on the screen.
#include "studio/app/UExperimentLogging.h"
#include "studio/model/UQLXMeasurement.h"
#include "studio/ui/SummaryChartView.h"
#include "tests/studio/workbench/WorkbenchOnSimulator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDirIterator>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

namespace qlx::studio::test {
namespace {

const char* const ConnectionLost = "Connection to QLX lost! Please check your device.";
const char* const Reconnected = "Re-connected to QLX.";

QStringList logFiles(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, {"*.log"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files += it.next();
    return files;
}

TEST_F(WorkbenchOnSimulator, ASeriesGoesOnWhenTheInstrumentComesBack)
{
    FakeFolderPicker loggingFolderPicker;
    FakeSaveFileDialog summaryDialog;
    FakeProgress progress;
    TExperimentLogging experimentLogs(*messages, loggingFolderPicker, summaryDialog, progress);
    loggingInUse = &experimentLogs;
    const QString logs = folder.path() + "/logs";
    adjustSettings = [&](TQLXStudioSettings& settings) {
        settings.SetLogExperiments(true);
        settings.SetLoggingDirectory(logs);
    };
    // Each reading starts 700 ms after its command: time to pull the plug in one.
    startWorkbench({"--start-delay", "700"}, 5);
    ASSERT_TRUE(waitFor([&] { return watcher->Thread().QLXConnectionState() == TQLXWatcherThread::csConnected; }));

    // The instrument is switched off while the third fruit is being measured.
    bool pulled = false;
    QTimer plug;
    QObject::connect(&plug, &QTimer::timeout, [&] {
        if (!pulled && form().MeasurementSeries().size() == 2 && QApplication::activeModalWidget()) {
            pulled = true;
            instrument.SwitchOff();
        }
    });
    plug.start(20);
    click("BitBtnAllMeasurements");
    plug.stop();
    ASSERT_TRUE(pulled);
    // The reading was cancelled: the dialog is gone, the series paused with what it had.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(form().MeasurementSeries().size(), 2u);
    EXPECT_EQ(form().AllMeasurementsState(), TQLXStudioMainForm::msPaused);
    EXPECT_EQ(form().BitBtnAllMeasurements.Caption, "Continue");

    ASSERT_TRUE(waitFor([&] { return messageTexts().contains(ConnectionLost); })) << messageTexts().join('\n').toStdString();
    EXPECT_FALSE(child("BitBtnAllMeasurements")->isEnabled());
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("StatusBar"))->text(), "QLX not connected");

    ASSERT_TRUE(instrument.Restart()) << instrument.Error().toStdString();
    ASSERT_TRUE(waitFor([&] { return messageTexts().contains(Reconnected); })) << messageTexts().join('\n').toStdString();
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("StatusBar"))->text(), "QLX connected");
    ASSERT_TRUE(waitFor([&] { return qlx->Responding(); })) << "the settings were not read again";

    click("BitBtnAllMeasurements"); // "Continue": fruits 3 to 5
    EXPECT_EQ(form().AllMeasurementsState(), TQLXStudioMainForm::msNotRunning);
    ASSERT_EQ(form().MeasurementSeries().size(), 5u);
    for (const auto& measurement : form().MeasurementSeries())
        EXPECT_GT(measurement->DataPointsCount(), 10);
    window->summaryChart().flush();
    EXPECT_EQ(window->summaryChart().LineCount(), 5);
    EXPECT_EQ(logFiles(logs).size(), 5) << logFiles(logs).join('\n').toStdString();
    // The instrument switched on again took the three readings, the third fruit's anew.
    EXPECT_EQ(instrument.CommandsReceived().count('r'), 3) << instrument.CommandsReceived().constData();
    EXPECT_TRUE(instrument.TakeDriverMessages().isEmpty());
    EXPECT_EQ(messageTexts().count(ConnectionLost), 1);
    EXPECT_EQ(messageTexts().count(Reconnected), 1);
}

// With a real screen (the Xvfb run): the library's default presenter shows a
// real box over the workbench, owned by nobody but the application.
TEST_F(WorkbenchOnSimulator, OnScreenTheDriversBusyQuestionIsABoxInFrontOfTheWorkbench)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "needs a screen (run under Xvfb)";
    startWorkbench({"--fault", "busy=1"}, 1);
    // The library takes its presenter at its first message, which is still to
    // come: no log, its own boxes.
    qunsetenv("QLX_MESSAGE_LOG");

    QString caption, text;
    bool inFront = false;
    QMessageBox::StandardButtons buttons;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal); box && caption.isEmpty() && box->isVisible()) {
            caption = box->windowTitle();
            text = box->text();
            buttons = box->standardButtons();
            inFront = box->windowModality() == Qt::ApplicationModal &&
                      window->frameGeometry().intersects(box->frameGeometry());
            // The screen itself, as the technician sees it.
            saveScreenshot(box->screen()->grabWindow(0).toImage(), "workbench-driver-busy-box.png");
            box->button(QMessageBox::No)->click();
        } else if (!caption.isEmpty() && modal) {
            // The instrument refused the reading: the technician aborts it.
            if (auto* abort = modal->findChild<QAbstractButton*>(QStringLiteral("BitBtnAbort")))
                abort->click();
        }
    });
    answer.start(50);
    // The settings read's last step ("A", then "?I") is on the wire: what follows is the reading's.
    ASSERT_TRUE(waitFor([&] { return instrument.CommandsReceived().endsWith("A?I"); }));
    click("BitBtnOneMeasurement");
    answer.stop();

    EXPECT_EQ(caption, "Warning: QLX busy");
    EXPECT_EQ(text, "The QLX could not execute the requested command,\rbecause it is busy with a test cycle. "
                    "\r\rDo you want to cancel the current test?");
    EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(inFront);
    // "No" sent nothing; the abort afterwards cancelled with its own "o".
    EXPECT_TRUE(waitFor([&] { return instrument.CommandsReceived().endsWith("A?Iro"); }))
        << instrument.CommandsReceived().constData();
    EXPECT_TRUE(form().MeasurementSeries().empty());
}

} // namespace
} // namespace qlx::studio::test
