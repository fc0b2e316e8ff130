// The main window with its history on a real history file, its other seams
// on fakes: every fruit of a series kept with its exact numbers and still
// there after "Clear", a history that cannot be written told once and in
// the status bar, the history window opened by its button and its key, and
// a series opened from it shown but neither logged, sent nor kept again.
#include "studio/app/SeriesStatistics.h"
#include "studio/ui/HistoryWindow.h"
#include "studio/ui/QLXStudioMainWindow.h"
#include "studio/ui/StudioHistory.h"
#include "tests/studio/app/MainFormFixture.h"
#include "tests/studio/ui/NamedChild.h"
#include "tests/studio/store/HistoryWriteLock.h"
#include "tests/support/EventLoopWait.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <cstring>

namespace qlx::studio::test {
namespace {

using qlx::test::waitFor;

// The interval passed to the history store; waits of 3 * RetryMs below give it room to try again
// more than once.
constexpr int RetryMs = 100;

class MainWindowHistoryTest : public MainFormTest {
protected:
    // Unlike the desktop fixture, the form also gets a clock that returns now and the real
    // history. The form writes to the history file in the data folder, where the tests read it
    // back.
    void SetUp() override
    {
        // The configuration's comment, which the kept series must carry as its comment and inside
        // its configuration XML.
        writeConfiguration(EvaluationConfiguration("Apple", "MST"), "Elstar");
        auto qlxObject = std::make_unique<LoggedFakeQLX>(log);
        qlxObject->setBit(FakeQLX::LinkOpen, true);
        dialogs.instrument = qlxObject.get();
        auto watcherObject = std::make_unique<FakeWatcher>(log);
        const TKnownFolders folders{folder.path() + "/appdata", folder.path() + "/shared", folder.path() + "/user"};
        // The lambda runs inside the window's constructor, while the locals it moves from still
        // exist.
        window = std::make_unique<QLXStudioMainWindow>([&](IMeasurementChart& chart, ISummaryChart& summary) {
            return std::make_unique<TQLXStudioMainForm>(TQLXStudioMainFormParts{
                std::move(qlxObject), std::move(watcherObject), dispatcher, messages, dialogs, chart, summary,
                exchange, logging, seriesFiles, QStringLiteral("11.8.18.0"), {QStringLiteral("QLXStudio")}, folders,
                [this] { return now; }, &history});
        });
        // The history window is owned by the main window.
        history.SetOwner(window.get());
        // A series opened in the history window reaches the form through the window's handle, like
        // the other form calls.
        history.OnOpenSeries = [this](const THistoryStoredSeries& series) {
            window->handle([this, &series] { window->form().OpenHistorySeries(series); });
        };
        // A change in the history's status text re-renders the main window, so the status bar
        // label follows it.
        QObject::connect(&history, &TStudioHistory::StatusTextChanged, window.get(), &QLXStudioMainWindow::render);
        form().QLXConnect();
        form().Initialize();
        // Logging experiments is switched on, which lets the tests check below that opening a
        // stored series adds no log.
        form().Settings().SetLogExperiments(true);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Started after the form has loaded its settings, from which the history takes its data
        // folder.
        history.Start(form().Settings());
        // Startup messages are dropped, so the tests count only their own.
        messages.clear();
    }
    void TearDown() override
    {
        // Answers Yes to anything asked while closing. The window is closed before the history
        // stops, and destroyed after.
        messages.scriptAnswer(MessageAnswer::Yes);
        window->close();
        history.Stop();
        window.reset();
    }
    TQLXStudioMainForm& form() { return window->form(); }
    template <typename T = QWidget>
    T* child(const char* name) const
    {
        return NamedChild<T>(*window, name);
    }
    // A series of fruits measured with "ALL" (and no Lumora).
    void measure(int fruits)
    {
        // The count is set, then the field's exit handler runs, as when the user leaves the field.
        form().EdtFruitsToMeasure.Value = fruits;
        form().EdtFruitsToMeasureExit();
        for (int i = 0; i < fruits; ++i)
            dialogs.measurements.push_back(RisingCurve(40 + 10 * i, 1.0f + 0.37f * float(i)));
        messages.scriptAnswer(MessageAnswer::Yes); // go on without Lumora
        // "ALL" asks whether to go on without the transfer endpoint; the Yes scripted above
        // answers it.
        window->handle([this] { form().BitBtnAllMeasurementsClick(); });
    }
    void clear()
    {
        // Answers the clear confirmation.
        messages.scriptAnswer(MessageAnswer::Yes);
        window->handle([this] { form().BitBtnClearMeasurementsClick(); });
    }
    // An empty filter, so every stored series.
    std::vector<THistorySeriesSummary> storedSeries() { return history.Store()->FindSeries({}); }
    bool keptFruits(int count)
    {
        // Polls until the stored fruits add up to count and the status text is empty, which these
        // tests take as no fruit still waiting to be written.
        return waitFor([&] {
            int fruits = 0;
            for (const THistorySeriesSummary& series : storedSeries())
                fruits += series.Fruits;
            return fruits == count && history.StatusText().isEmpty();
        });
    }

    // Declared before window, so if a test ends without TearDown, the window is destroyed first.
    TStudioHistory history{messages, LocalHistoryStation(), RetryMs};
    std::unique_ptr<QLXStudioMainWindow> window;
};

TEST_F(MainWindowHistoryTest, KeepsEveryFruitOfASeriesWithItsNumbersAndClearLosesNothing)
{
    // Supplies the configuration name and the delivery and time codes the series must carry.
    exchange.lumoraParameters = TLumoraParameters{QStringLiteral("Apple"), QStringLiteral("D-17"), QStringLiteral("T-3")};
    // Firmware 6 and 12 with model name "RV-31"; the series must record "6.12" and the model name.
    dialogs.instrument->instrument = {6, 12, QStringLiteral("RV-31")};
    measure(3);
    ASSERT_EQ(form().MeasurementSeries().size(), 3u);
    ASSERT_TRUE(keptFruits(3));

    const std::vector<THistorySeriesSummary> found = storedSeries();
    ASSERT_EQ(found.size(), 1u);
    const std::optional<THistoryStoredSeries> stored = history.Store()->LoadSeries(found[0].Series.Id);
    ASSERT_TRUE(stored);
    const THistorySeries& series = stored->Series;
    EXPECT_EQ(series.Kind, THistorySeriesKind::Measured);
    EXPECT_EQ(series.ConfigurationName, QStringLiteral("Apple"));
    EXPECT_TRUE(series.ConfigurationXml.contains(QStringLiteral("Elstar")));
    EXPECT_EQ(series.Comment, QStringLiteral("Elstar"));
    EXPECT_EQ(series.DeliveryCode, QStringLiteral("D-17"));
    EXPECT_EQ(series.TimeCode, QStringLiteral("T-3"));
    EXPECT_EQ(series.Station, LocalHistoryStation().Station);
    EXPECT_FALSE(series.ProgramVersion.isEmpty());
    EXPECT_EQ(series.InstrumentModel, QStringLiteral("RV-31"));
    EXPECT_EQ(series.InstrumentFirmware, QStringLiteral("6.12"));
    // The series' start is the fixture's clock, not the wall clock.
    EXPECT_EQ(series.Started, now);

    const auto columns = ResultValueColumns(form().CurrentConfiguration()->MeasurementEvaluation());
    ASSERT_EQ(stored->Measurements.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const THistoryMeasurement& kept = stored->Measurements[i];
        const TQLXMeasurement& shown = *form().MeasurementSeries()[i];
        EXPECT_EQ(kept.Index, int(i) + 1);
        ASSERT_EQ(kept.Points.size(), shown.DataPoints().size());
        // The curves are compared byte for byte, so the history must keep the exact points, not
        // rounded ones.
        EXPECT_EQ(0, std::memcmp(kept.Points.data(), shown.DataPoints().data(),
                                 kept.Points.size() * sizeof(kept.Points[0])))
            << "curve of fruit " << i + 1;
        ASSERT_EQ(kept.Results.size(), columns.size());
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const TResultNumber number = ResultValue(shown, columns[c]);
            EXPECT_EQ(kept.Results[c].ValueName, columns[c].Label);
            // A result is stored with a value exactly when the shown result is a number; for a
            // number, the stored value and its decimals must match what is shown.
            ASSERT_EQ(kept.Results[c].Value.has_value(), number.IsNumber()) << columns[c].Label.toStdString();
            if (number.IsNumber()) {
                EXPECT_EQ(*kept.Results[c].Value, number.Shown()) << columns[c].Label.toStdString();
                EXPECT_EQ(kept.Results[c].Decimals, number.Decimals());
            }
        }
    }

    clear();
    EXPECT_TRUE(form().MeasurementSeries().empty());
    // The first series' three fruits are still stored after Clear.
    EXPECT_EQ(history.Store()->LoadSeries(found[0].Series.Id)->Measurements.size(), 3u) << "Clear lost fruits";
    // The next series is a series of its own, on an instrument of a model
    // the driver does not list.
    exchange.lumoraParameters.reset();
    dialogs.instrument->instrument = {7, 93, {}};
    measure(2);
    // 3 earlier fruits plus these 2.
    ASSERT_TRUE(keptFruits(5));
    const std::vector<THistorySeriesSummary> both = storedSeries();
    ASSERT_EQ(both.size(), 2u);
    for (const THistorySeriesSummary& summary : both) {
        if (summary.Series.Id == found[0].Series.Id)
            continue;
        const THistorySeries next = history.Store()->LoadSeries(summary.Series.Id)->Series;
        EXPECT_EQ(next.InstrumentModel, QStringLiteral("model 93"));
        EXPECT_EQ(next.InstrumentFirmware, QStringLiteral("7.93"));
    }
    // Either no message at all or the last one was not from the history.
    EXPECT_TRUE(messages.shown().empty() || messages.shown().back().caption != QStringLiteral("History"));
}

TEST_F(MainWindowHistoryTest, AHistoryThatCannotBeWrittenIsToldOnceAndInTheStatusBarAndLosesNothing)
{
    // The history status label is hidden while nothing waits to be written.
    auto* status = child<QLabel>("StatusBarHistory");
    EXPECT_FALSE(status->isVisible());
    // Holds the history file locked for writing until Release, so every write fails.
    qlx::test::HistoryWriteLock lock(QDir(dataDirectory).filePath(HistoryFileName));
    measure(2);
    // Both fruits are waiting in the store.
    ASSERT_TRUE(waitFor([&] { return history.Store()->WriteState().Waiting == 2; }));
    QTest::qWait(3 * RetryMs); // tried again: still one message
    QStringList historyMessages;
    // Only messages with the History caption are counted.
    for (const UserMessage& message : messages.shown())
        if (message.caption == QStringLiteral("History"))
            historyMessages += message.text;
    ASSERT_EQ(historyMessages.size(), 1);
    EXPECT_TRUE(historyMessages[0].startsWith(
        QStringLiteral("The fruits of this series cannot be kept in the history now:\r\n\r\n")));
    ASSERT_TRUE(waitFor([&] { return status->isVisible(); }));
    // The status names the waiting count and, in brackets, the reason, which must mention the
    // lock.
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("History: 2 fruits wait to be kept ("))) << status->text().toStdString();
    EXPECT_TRUE(status->text().contains(QStringLiteral("locked"))) << status->text().toStdString();
    if (const QString pictures = qEnvironmentVariable("QLX_SCREENSHOT_DIR"); !pictures.isEmpty()) {
        QDir().mkpath(pictures);
        EXPECT_TRUE(window->grab().save(pictures + "/main-window-history-waiting.png"));
    }

    lock.Release();
    // After the lock is released, a later retry writes both fruits, and the status label hides
    // again.
    ASSERT_TRUE(keptFruits(2));
    EXPECT_TRUE(waitFor([&] { return !status->isVisible(); }));
}

TEST_F(MainWindowHistoryTest, TheHistoryButtonOpensTheWindowWhereAStoredSeriesOpensAsAReanalysis)
{
    auto* button = child<QPushButton>("BitBtnHistory");
    EXPECT_EQ(button->text(), QStringLiteral("History"));
    // Before any measurement the history window opens on an empty table.
    QTest::mouseClick(button, Qt::LeftButton);
    ui::HistoryWindow* historyWindow = history.Window();
    ASSERT_TRUE(historyWindow);
    EXPECT_TRUE(historyWindow->isVisible());
    EXPECT_EQ(historyWindow->table()->model()->rowCount(), 0);
    historyWindow->close();

    measure(2);
    ASSERT_TRUE(keptFruits(2));
    clear();
    // Counts taken before opening the stored series, to show afterwards that opening logs, sends
    // and checks nothing.
    const std::size_t logged = logging.loggedSeriesSizes.size();
    const std::size_t sent = exchange.transmitted.size();
    const int checks = exchange.seriesStartChecks;

    // Ctrl+H (activated as the key would: the offscreen platform activates
    // windows when it gets round to it).
    auto* key = child<QShortcut>("ShortcutHistory");
    ASSERT_EQ(key->key(), QKeySequence(Qt::CTRL | Qt::Key_H));
    // The shortcut's signal is emitted directly, as the comment above explains.
    emit key->activated();
    // The same window object is shown again and reads the store anew, now finding the one kept
    // series.
    ASSERT_EQ(history.Window(), historyWindow) << "one window, shown again";
    EXPECT_TRUE(historyWindow->isVisible());
    ASSERT_EQ(historyWindow->table()->model()->rowCount(), 1) << "read anew when shown again";
    historyWindow->table()->selectRow(0);
    // Opens the selected series into the main window.
    QTest::mouseClick(historyWindow->button(QStringLiteral("Open")), Qt::LeftButton);

    ASSERT_EQ(form().MeasurementSeries().size(), 2u);
    EXPECT_TRUE(form().StoredSeriesSource().startsWith(QStringLiteral("History: Apple of ")))
        << form().StoredSeriesSource().toStdString();
    EXPECT_EQ(logging.loggedSeriesSizes.size(), logged);
    EXPECT_EQ(exchange.transmitted.size(), sent);
    EXPECT_EQ(exchange.seriesStartChecks, checks);
    // A series from the history cannot be sent.
    EXPECT_FALSE(form().BitBtnTransmitToLumora.Enabled);
    // Waits for a few retries, so any second copy would have been written by now.
    QTest::qWait(3 * RetryMs);
    EXPECT_EQ(storedSeries().size(), 1u) << "a series of the history is not kept again";

    // With a series held, another one is not opened over it.
    messages.clear();
    // A second Open while the series is held leaves the two fruits in place and shows exactly one
    // request to clear first.
    QTest::mouseClick(historyWindow->button(QStringLiteral("Open")), Qt::LeftButton);
    EXPECT_EQ(form().MeasurementSeries().size(), 2u);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text,
              QStringLiteral("Please clear the series shown before opening a series from the history."));
}

TEST_F(MainWindowHistoryTest, ASeriesReadAgainFromLogsIsKeptAsAReanalysisOfItsOwn)
{
    // Two curves read from a log folder, whose path becomes the series' source.
    seriesFiles.opened = TOpenedSeries{{RisingCurve(40), RisingCurve(60, 1.5f)}, QStringLiteral("/logs/batch 7"),
                                       QStringLiteral("/logs/batch 7")};
    window->handle([this] { form().MenuItemOpenSeriesFolderClick(); });
    ASSERT_EQ(form().MeasurementSeries().size(), 2u);
    ASSERT_TRUE(keptFruits(2));
    const std::vector<THistorySeriesSummary> found = storedSeries();
    ASSERT_EQ(found.size(), 1u);
    // Read from logs, so it is kept as a reanalysis, with the folder as its source and the current
    // configuration's name.
    EXPECT_EQ(found[0].Series.Kind, THistorySeriesKind::Reanalysis);
    EXPECT_EQ(found[0].Series.Source, QStringLiteral("/logs/batch 7"));
    EXPECT_EQ(found[0].Series.ConfigurationName, QStringLiteral("Apple"));
}

TEST_F(MainWindowHistoryTest, AnotherDataFolderMakesTheHistoryAnew)
{
    measure(1);
    ASSERT_TRUE(keptFruits(1));
    const QString other = folder.path() + "/other data/";
    QDir().mkpath(other);
    // The configuration is copied, so Apple also exists in the new data folder.
    QFile::copy(dataDirectory + "Apple.config", other + "Apple.config");
    // The fake settings dialog switches the data folder when the settings button runs below.
    dialogs.appSettings = [&](TQLXStudioSettings& settings) { settings.SetDataDirectory(other); };
    clear();
    window->handle([this] { form().BitBtnAppSettingsClick(); });
    // The switch creates a history file in the new folder, and it starts empty.
    EXPECT_TRUE(QFile::exists(QDir(other).filePath(HistoryFileName)));
    EXPECT_TRUE(storedSeries().empty());
    measure(1);
    // Fruits measured after the switch are kept in the new history.
    ASSERT_TRUE(keptFruits(1));
}

} // namespace
} // namespace qlx::studio::test
