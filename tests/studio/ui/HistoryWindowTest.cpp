// The history window on a generated history: the table, its sorting by a
// click on a heading, the filters, the trend chart naming the series under
// the pointer, opening and deleting a series; and its pictures under Xvfb.
#include "studio/ui/HistoryWindow.h"

#include "studio/app/HistoryBrowser.h"
#include "studio/store/LocalHistoryStore.h"
#include "studio/store/ServerHistoryStore.h"
#include "studio/ui/HistoryTrendChart.h"
#include "tests/studio/store/GeneratedHistory.h"
#include "tests/studio/support/FakeHistoryUser.h"
#include "tests/support/EventLoopWait.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace qlx::studio::test {
using qlx::test::RecordingMessagePresenter;
using ui::HistoryTrendChart;
namespace {

// A fixed instant for the generated history's newest series, so the date expected in the first row
// does not depend on the clock the test runs under.
const QDateTime End(QDate(2026, 10, 1), QTime(12, 0));

// Each test gets a fresh history file in its own temporary folder, a local store on it, a browser
// over the store and the window over the browser. The window is never shown here unless a test
// shows it.
class HistoryWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 60 series of 5 fruits each, the counts that the row and measurement expectations below
        // rely on.
        qlx::test::GenerateHistory(path, 60, 5, 100, End);
        // Started before the first refresh, because the window reads the series through the
        // browser from this store.
        store.Start();
        // Only records the series, so a test can check which one a double click opened.
        browser.OnOpenSeries = [this](const THistoryStoredSeries& ASeries) { opened = ASeries; };
        // Fills the table before any test reads it; no test calls refresh again.
        window.refresh();
    }
    // The cell's display text, which is what the user sees, so the expectations compare formatted
    // strings, not raw values.
    QString cell(int row, int column) const
    {
        return window.table()->model()->index(row, column).data().toString();
    }
    // Moves the pointer over the trend point of the series.
    void hoverTrendPoint(std::size_t index)
    {
        // The point's position is derived in three steps: value to chart position on the axes of
        // the chart's first series, chart to scene, scene to view. The move is then sent to the
        // viewport, the widget of a graphics view that receives mouse events.
        HistoryTrendChart* chart = window.trendChart();
        const THistoryTrendPoint& point = browser.TrendPoints[index];
        // The x value is the series' start in milliseconds since the epoch and the y value its
        // mean, so the point is found by value rather than by a pixel guessed from the window
        // size.
        const QPointF scene = chart->chart()->mapToScene(chart->chart()->mapToPosition(
            QPointF(double(point.Started.toMSecsSinceEpoch()), point.Mean), chart->chart()->series().front()));
        const QPoint at = chart->mapFromScene(scene);
        QMouseEvent move(QEvent::MouseMove, at, chart->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        // Delivered synchronously, so the pointer label can be read on the next line without
        // running the event loop.
        QApplication::sendEvent(chart->viewport(), &move);
    }

    // The members are constructed in declaration order, and each one after the folder needs the
    // one above it: path needs dir, store needs path, browser needs store and user, window needs
    // browser. Reordering them would hand a later member one that is not yet made.
    QTemporaryDir dir;
    QString path = dir.filePath(HistoryFileName);
    TLocalHistoryStore store{path, 50};
    FakeHistoryUser user;
    // References into the fake user, so tests can script answers and count messages without going
    // through user each time.
    RecordingMessagePresenter& messages = user.messages;
    FakeSaveFileDialog& saveDialog = user.saveDialog;
    // An English locale, so the header text, the " ± " cells and the point label match the
    // expected strings exactly.
    THistoryBrowser browser{user.parts(store, QLocale(QLocale::English), dir.path())};
    ui::HistoryWindow window{browser};
    // Empty until the browser's open callback fires.
    std::optional<THistoryStoredSeries> opened;
};

} // namespace

// Sorting is driven from the header as a click would be, and the browser must follow it.
TEST_F(HistoryWindowTest, ShowsTheSeriesAndSortsByAClickOnAHeading)
{
    QAbstractItemModel* model = window.table()->model();
    ASSERT_EQ(model->rowCount(), 60);
    // Ten columns; column 6 is the maximum force heading checked next.
    ASSERT_EQ(model->columnCount(), 10);
    EXPECT_EQ(model->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Max. force [kg]"));
    EXPECT_EQ(cell(0, hcDate), QStringLiteral("2026-10-01 12:00"));
    // The first value column shows a mean with its spread, as in "12.3 ± 0.4".
    EXPECT_TRUE(cell(0, hcFirstValue).contains(QStringLiteral(" ± ")));
    EXPECT_EQ(window.statusLabel()->text(), QStringLiteral("60 series"));

    // Setting the header's sort indicator is what a click on the heading does, so the browser's
    // sort column must follow it.
    window.table()->horizontalHeader()->setSortIndicator(hcFirstValue, Qt::AscendingOrder);
    EXPECT_EQ(browser.SortColumn, hcFirstValue);
    // Each cell's text before its first space is the mean. Parsing it as a number checks numeric
    // order: as text "10.2" would sort before "9.8".
    for (int row = 1; row < 60; ++row)
        EXPECT_LE(cell(row - 1, hcFirstValue).section(u' ', 0, 0).toDouble(),
                  cell(row, hcFirstValue).section(u' ', 0, 0).toDouble());
}

// The filters are applied one after another, so each count below is the result of all the filters
// set so far.
TEST_F(HistoryWindowTest, FiltersByItsControls)
{
    window.stationFilter()->setCurrentText(QStringLiteral("LAB-2"));
    EXPECT_EQ(browser.Filter.Station, QStringLiteral("LAB-2"));
    // 20 of the 60 generated series come from LAB-2.
    EXPECT_EQ(window.table()->model()->rowCount(), 20);
    EXPECT_EQ(window.stationFilter()->currentText(), QStringLiteral("LAB-2"));

    window.commentFilter()->setText(QStringLiteral("braeburn"));
    // setText alone does not filter. Emitting editingFinished stands in for the user leaving the
    // field.
    emit window.commentFilter()->editingFinished();
    EXPECT_EQ(window.table()->model()->rowCount(), 5); // every fourth of LAB-2's
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(cell(row, hcStation), QStringLiteral("LAB-2"));
    // The trend follows the filtered rows: one point for each of the 5 remaining series.
    EXPECT_EQ(browser.TrendPoints.size(), 5u);

    // Only the station filter goes back to "(all)". The comment filter still holds, which leaves
    // 15 of the 60.
    window.stationFilter()->setCurrentIndex(0); // "(all)"
    EXPECT_EQ(window.table()->model()->rowCount(), 15);

    // Text set as a screen reader sets it, without the field ever being left,
    // filters once the typing pauses.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window.commentFilter());
    ASSERT_NE(accessible, nullptr);
    // Empties the field through the accessibility interface, which changes the text without focus
    // or editingFinished.
    accessible->editableTextInterface()->deleteText(0, int(window.commentFilter()->text().size()));
    // Polls until the delayed filter runs; 60 rows means both the station and the comment filters
    // are now empty.
    EXPECT_TRUE(qlx::test::waitFor([&] { return window.table()->model()->rowCount() == 60; }));
    EXPECT_TRUE(browser.Filter.CommentText.isEmpty());
}

TEST_F(HistoryWindowTest, NamesTheSeriesUnderThePointerInTheTrend)
{
    // The window is given a real size and shown, so the chart has a layout and its
    // value-to-position mapping gives viewport points.
    window.resize(1200, 700);
    window.show();
    ASSERT_EQ(browser.TrendPoints.size(), 60u);
    // Index 2 picks the value that is plotted; the browser's TrendValue must follow the combo box.
    window.trendValue()->setCurrentIndex(2);
    EXPECT_EQ(browser.TrendValue, 2);
    // Lets the chart redraw for the new value before hoverTrendPoint maps a point through its
    // axes.
    QApplication::processEvents();
    hoverTrendPoint(30);
    const QString label = window.pointerLabel()->text();
    EXPECT_EQ(label, browser.TrendPointLabel(browser.TrendPoints[30]));
    // For this value the label carries the unit kg/mm and the series' fruit count of 5.
    EXPECT_TRUE(label.contains(QStringLiteral(" kg/mm (5 fruits)"))) << label.toStdString();
    // A spot in the viewport's corner is near no point, which pointNear reports as -1.
    EXPECT_EQ(window.trendChart()->pointNear(QPoint(2, 2)), -1);
}

TEST_F(HistoryWindowTest, OpensAndDeletesTheChosenSeries)
{
    QTableView* table = window.table();
    // The double click is emitted on row 3, so the series opened must be the browser's fourth row.
    emit table->doubleClicked(table->model()->index(3, 0));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->Series.Id, browser.Rows[3].Series.Id);
    EXPECT_EQ(opened->Measurements.size(), 5u);

    // With nothing selected there is nothing to delete, so the button starts disabled.
    EXPECT_FALSE(window.button(QStringLiteral("Delete…"))->isEnabled());
    table->selectRow(0);
    ASSERT_TRUE(window.button(QStringLiteral("Delete…"))->isEnabled());
    // The answer is scripted before the click, so the delete question the window asks is answered
    // Yes without blocking.
    messages.scriptAnswer(MessageAnswer::Yes);
    window.button(QStringLiteral("Delete…"))->click();
    // One message means exactly one question was asked for the one selected row.
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(table->model()->rowCount(), 59);

    // In the deleted view only the one deleted series is listed. Delete is hidden there and
    // Restore takes its place.
    window.deletedFilter()->setChecked(true);
    EXPECT_EQ(table->model()->rowCount(), 1);
    EXPECT_TRUE(window.button(QStringLiteral("Delete…"))->isHidden());
    table->selectRow(0);
    window.button(QStringLiteral("Restore"))->click();
    // The restored series leaves the deleted view, which is left empty.
    EXPECT_EQ(table->model()->rowCount(), 0);
}

TEST_F(HistoryWindowTest, Screenshots)
{
    // Pictures are taken only when the variable names a folder; otherwise the test is reported as
    // skipped.
    const QString folder = qEnvironmentVariable("QLX_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "QLX_SCREENSHOT_DIR names no folder";
    QDir().mkpath(folder);
    window.show();
    // The window must fit the screen's available area at its default size.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(window.frameGeometry().width(), screen.width());
    EXPECT_LE(window.frameGeometry().height(), screen.height());
    // Grabbing before the window is exposed would give an image that is not yet painted.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.table()->selectRow(2);
    QApplication::processEvents();
    // Point 40 is hovered so the picture also shows the pointer label; the short wait lets the
    // window repaint.
    hoverTrendPoint(40);
    QTest::qWait(100);
    EXPECT_TRUE(window.grab().save(folder + QStringLiteral("/history-window.png")));

    // Processing events after the filter and value change rebuilds TrendPoints, so point 5 is
    // looked up in the filtered trend.
    window.configurationFilter()->setCurrentText(QStringLiteral("Kiwi ripeness"));
    window.trendValue()->setCurrentIndex(0);
    QApplication::processEvents();
    hoverTrendPoint(5);
    QTest::qWait(100);
    EXPECT_TRUE(window.grab().save(folder + QStringLiteral("/history-window-filtered.png")));
}

// A station of a lab's server while nothing answers at the server's address:
// the window shows the station's own history, under a banner that says so.
TEST(HistoryWindowServerAway, ShowsTheStationsOwnHistoryUnderABanner)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(HistoryFileName);
    // 12 series of 3 fruits in the station's local file; these are the rows the window is expected
    // to fall back to.
    qlx::test::GenerateHistory(path, 12, 3, 100, End);
    THistoryServerSettings away;
    // The loopback address on port 1, where the test expects nothing to be listening, so the
    // connection fails without a network.
    away.Host = QStringLiteral("127.0.0.1");
    away.Port = 1;
    away.User = QStringLiteral("station_1");
    // TLS is disabled, so the failure the banner reports is the connection itself.
    away.TlsMode = THistoryTlsMode::Disable;
    // The store gets both the local file and the server settings. The window below reads it while
    // the server cannot be reached.
    TServerHistoryStore store(path, away, 50);
    store.Start();
    FakeHistoryUser user;
    THistoryBrowser browser(user.parts(store, QLocale(QLocale::English), dir.path()));
    ui::HistoryWindow window(browser);
    window.refresh();
    EXPECT_EQ(window.table()->model()->rowCount(), 12);
    EXPECT_FALSE(window.noticeBanner()->isHidden());
    // Only the start of the banner is compared, because the text after the colon carries the
    // connection error, which depends on the platform.
    EXPECT_TRUE(window.noticeBanner()->text().startsWith(
        QStringLiteral("The history server cannot be read, so this station's own history is shown. The history "
                       "server 127.0.0.1:1 cannot be reached: ")))
        << window.noticeBanner()->text().toStdString();
    // The station's own series stay its own to delete.
    window.table()->selectRow(0);
    // The fallback keeps the station's own series deletable; they are not treated as read-only.
    EXPECT_TRUE(window.button(QStringLiteral("Delete…"))->isEnabled());

    const QString folder = qEnvironmentVariable("QLX_SCREENSHOT_DIR");
    // A plain return rather than a skip, so the checks above still count as passed when no folder
    // is named.
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(100);
    EXPECT_TRUE(window.grab().save(folder + QStringLiteral("/history-window-server-away.png")));
}

} // namespace qlx::studio::test
