#pragma once
// The workbench's real main window with the driver library of the build and
// the real execution dialog, against qlx-sim on a pseudo-terminal. Messages
// to the user are recorded and answered Yes/OK.

#include "studio/app/QLXConnectionWatcher.h"
#include "studio/app/UQLXStudioSettings.h"
#include "studio/binding/UQLX.h"
#include "studio/ui/QLXStudioMainWindow.h"
#include "studio/ui/QtMainFormDialogs.h"
#include "tests/studio/app/MainFormFakes.h"
#include "tests/studio/support/SimulatedInstrument.h"
#include "tests/support/RecordingMessagePresenter.h"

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

    QTemporaryDir folder;
    SimulatedInstrument instrument;
    qlx::test::ScopedRecordingPresenter messages;
    FakeExchange exchange;
    FakeLogging logging;
    TQtUiThreadDispatcher uiThread;
    std::unique_ptr<QtMainFormDialogs> dialogs;
    TQLX* qlx = nullptr; // owned by the window's form
    TQLXConnectionWatcher* watcher = nullptr; // likewise
    std::unique_ptr<ui::QLXStudioMainWindow> window;
};

} // namespace qlx::studio::test
