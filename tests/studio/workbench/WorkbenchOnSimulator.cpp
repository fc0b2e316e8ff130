/*
 * Builds and ends an end-to-end workbench for the tests. startWorkbench starts the simulated
 * instrument and loads the driver library once for the program. It writes a measurement
 * configuration and settings into a temporary folder and builds the main window around a form that
 * takes the driver binding and connection watcher. It then connects, shows the window, starts the
 * history and waits until the instrument answers. The helpers find and click buttons, process
 * events until a condition holds, compose and save screenshots, and collect the texts of recorded
 * messages, while TearDown closes and destroys the window.
 */
#include "tests/studio/workbench/WorkbenchOnSimulator.h"

#include "studio/model/UQLXMeasurementConfiguration.h"
#include "tests/studio/app/MainFormFixture.h"

#include <QPainter>
#include <QPushButton>
#include <QTest>

namespace qlx::studio::test {

void WorkbenchOnSimulator::startWorkbench(const QStringList& simulatorOptions, int fruitsToMeasure)
{
    // In a void function, a failed ASSERT returns at once, so nothing else starts and the
    // instrument's error is printed.
    ASSERT_TRUE(instrument.Start(simulatorOptions)) << instrument.Error().toStdString();
    // Loaded once for the whole program, as the workbench does: the library
    // keeps application-wide objects until it is unloaded at the end.
    if (QLXLibrary().LibraryLoadState() != lsLoaded)
        QLXLibrary().LoadFrom(QStringLiteral(QLX_DLL_PATH));
    // This check passes whether the library was loaded just now or by an earlier test; on failure
    // it prints the load error.
    ASSERT_EQ(QLXLibrary().LibraryLoadState(), lsLoaded) << QLXLibrary().LoadError().toStdString();

    // All folders lie in the temporary folder, so each test starts with its own empty settings,
    // data and history.
    const TKnownFolders folders{folder.path() + "/appdata", folder.path() + "/shared", folder.path() + "/user"};
    const QString dataDirectory = folder.path() + "/data/";
    QDir().mkpath(dataDirectory);
    TQLXMeasurementConfiguration configuration(EvaluationConfiguration("Apple", "MST", dr01),
                                               std::make_unique<TQLXDeviceConfiguration>());
    // The configuration is written before the settings point the data directory here, so that
    // folder already holds it.
    configuration.WriteToFolder(dataDirectory);
    TQLXStudioSettings settings(folders);
    settings.SetDataDirectoryOption(ddoCustom);
    settings.SetDataDirectory(dataDirectory);
    // The count is narrowed to 16 bits; the tests pass 1, 3 or 5.
    settings.SetFruitsToMeasure(std::uint16_t(fruitsToMeasure));
    // A test's own changes run after the defaults above, so they win, and before SaveToFile, so
    // they reach the saved file.
    if (adjustSettings)
        adjustSettings(settings);
    QDir().mkpath(settings.AppSettingsFolder());
    settings.SaveToFile(settings.SettingsFilename());

    // Raw pointers are kept before the unique_ptrs are moved into the form's parts; they point at
    // the same objects, which live only as long as the window.
    auto binding = std::make_unique<TQLX>(QLXLibrary().Functions());
    qlx = binding.get();
    auto connectionWatcher = std::make_unique<TQLXConnectionWatcher>(*binding);
    watcher = connectionWatcher.get();
    dialogs = std::make_unique<QtMainFormDialogs>();
    // The window hands its chart and summary views to this factory, which moves the binding and
    // watcher into the form along with the fixture's fakes.
    window = std::make_unique<QLXStudioMainWindow>([&](IMeasurementChart& chart, ISummaryChart& summary) {
        return std::make_unique<TQLXStudioMainForm>(TQLXStudioMainFormParts{
            std::move(binding), std::move(connectionWatcher), uiThread, *messages, *dialogs, chart, summary, exchange,
            *loggingInUse, seriesFiles, QStringLiteral("11.8.18.0"), {QStringLiteral("QLXStudio")}, folders,
            SystemClock, &history});
    });
    dialogs->SetOwner(window.get());
    history.SetOwner(window.get());
    // The series is captured by reference, so it must stay alive until window->handle has run the
    // call.
    history.OnOpenSeries = [this](const THistoryStoredSeries& series) {
        window->handle([this, &series] { form().OpenHistorySeries(series); });
    };
    QObject::connect(&history, &TStudioHistory::StatusTextChanged, window.get(), &QLXStudioMainWindow::render);
    // The order is: connect the driver, initialize the form, then show the window and wait until
    // it is exposed, then start the history with the form's settings.
    form().QLXConnect();
    form().Initialize();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    history.Start(form().Settings());
    // As a user waits for the instrument before the first measurement.
    ASSERT_TRUE(waitFor([this] { return qlx->Responding(); })) << "the instrument did not answer";
}

void WorkbenchOnSimulator::TearDown()
{
    // The window is null when the test never called startWorkbench or stopped before the window
    // was built; then there is nothing to close.
    if (window) {
        messages->scriptAnswer(MessageAnswer::Yes);
        window->close();
        history.Stop();
        // The history is stopped first, while the window it is owned by still exists.
        window.reset(); // the watcher ends, then the binding quits the driver
    }
}

QWidget* WorkbenchOnSimulator::child(const char* name) const
{
    // findChild searches all descendants by object name and gives null when no widget has that
    // name.
    return window->findChild<QWidget*>(QString::fromLatin1(name));
}

void WorkbenchOnSimulator::click(const char* button)
{
    auto* target = qobject_cast<QPushButton*>(child(button));
    // These checks stop the click when the name matches no push button or the button is disabled,
    // so the test fails instead of silently doing nothing.
    ASSERT_TRUE(target) << button;
    ASSERT_TRUE(target->isEnabled()) << button;
    target->click();
}

bool WorkbenchOnSimulator::waitFor(const std::function<bool()>& condition, int milliseconds)
{
    return ProcessEventsUntil(condition, milliseconds);
}

QImage WorkbenchOnSimulator::screenPicture(QWidget* overWindow) const
{
    // The image covers the union of both frames. For example, a window frame of 1400 x 900 at (0,
    // 0) with a dialog inside it gives 1400 x 900. The black fill shows wherever neither grab
    // draws.
    QImage picture(window->frameGeometry().united(overWindow ? overWindow->frameGeometry() : QRect()).size(),
                   QImage::Format_RGB32);
    picture.fill(Qt::black);
    const QPoint origin = window->frameGeometry().topLeft();
    QPainter painter(&picture);
    // Each grab holds only the client area, so it is placed at its offset from the window's frame.
    // For example, a frame at (100, 50) with a client area at (104, 80) is drawn at (4, 30).
    painter.drawPixmap(window->geometry().topLeft() - origin, window->grab());
    if (overWindow)
        painter.drawPixmap(overWindow->geometry().topLeft() - origin, overWindow->grab());
    return picture;
}

void WorkbenchOnSimulator::saveScreenshot(const QImage& picture, const char* name)
{
    const QString folder = qEnvironmentVariable("QLX_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        EXPECT_TRUE(picture.save(folder + '/' + name));
    }
}

QStringList WorkbenchOnSimulator::messageTexts() const
{
    QStringList texts;
    for (const UserMessage& message : messages->shown())
        texts += message.text;
    return texts;
}

} // namespace qlx::studio::test
