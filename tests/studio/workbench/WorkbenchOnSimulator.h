#pragma once
// The workbench's real main window with the driver library of the build and
// the real execution dialog, against qlx-sim on a pseudo-terminal. Messages
// to the user are recorded and answered Yes/OK.

#include "studio/app/QLXConnectionWatcher.h"
#include "studio/app/SeriesFiles.h"
#include "studio/app/UQLXStudioSettings.h"
#include "studio/binding/UQLX.h"
#include "studio/ui/QLXStudioMainWindow.h"
#include "studio/ui/QtMainFormDialogs.h"
#include "studio/ui/QtProgressDisplay.h"
#include "studio/ui/SeriesReportPdf.h"
#include "studio/ui/StudioHistory.h"
#include "tests/studio/app/LoggingFakes.h"
#include "tests/studio/app/MainFormFakes.h"
#include "tests/studio/support/SimulatedInstrument.h"
#include "tests/support/RecordingMessagePresenter.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qlx::studio::test {

class WorkbenchOnSimulator : public ::testing::Test {
protected:
    // Starts qlx-sim with the options and the window with a configuration
    // of the three built-in evaluations at 0.1 mm and the fruits of a series.
    void startWorkbench(const QStringList& simulatorOptions, int fruitsToMeasure);
    void TearDown() override;

    TQLXStudioMainForm& form() { return window->form(); }
    QWidget* child(const char* name) const;
    // Clicks a button of the window; a modal dialog runs inside the click.
    void click(const char* button);
    bool waitFor(const std::function<bool()>& condition, int milliseconds = 15000);
    QStringList messageTexts() const;
    // The window with a dialog or a pop-up menu over it, as the screen shows them.
    QImage screenPicture(QWidget* overWindow) const;
    // Saves a picture into $QLX_SCREENSHOT_DIR when it is set.
    static void saveScreenshot(const QImage& picture, const char* name);

    QTemporaryDir folder;
    SimulatedInstrument instrument;
    qlx::test::ScopedRecordingPresenter messages;
    FakeExchange exchange;
    FakeLogging logging;
    // What the window logs with (the fake unless a test sets its own before
    // startWorkbench), and a test's changes to the settings it starts with.
    IMainFormLogging* loggingInUse = &logging;
    std::function<void(TQLXStudioSettings&)> adjustSettings;
    // The report and the stored series with the real writer, reader and
    // progress dialog; the user's answers to the file dialogs are scripted.
    FakeFolderPicker seriesFolderPicker;
    FakeOpenFilesDialog seriesLogsDialog;
    FakeSaveFileDialog reportFileDialog;
    TPdfSeriesReportWriter reportWriter;
    QtProgressDisplay progress;
    TSeriesFiles seriesFiles{{*messages, seriesFolderPicker, seriesLogsDialog, reportFileDialog, reportWriter,
                              progress}};
    TQtUiThreadDispatcher uiThread;
    std::unique_ptr<QtMainFormDialogs> dialogs;
    // The history in the data folder, started once the window is shown.
    TStudioHistory history{*messages, WorkbenchHistoryStation(QStringLiteral(QLX_DLL_PATH)), 200};
    TQLX* qlx = nullptr; // owned by the window's form
    TQLXConnectionWatcher* watcher = nullptr; // likewise
    std::unique_ptr<QLXStudioMainWindow> window;
};

} // namespace qlx::studio::test
