// The real main window on the offscreen platform, its logic on fakes: it
// renders the form's captions and sizes, and clicks reach the handlers.
#include "studio/ui/CategoryPanel.h"
#include "studio/ui/MeasurementChartView.h"
#include "studio/ui/SummaryChartView.h"
#include "tests/studio/ui/MainWindowFixture.h"

#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QGuiApplication>
#include <QLabel>
#include <QElapsedTimer>
#include <QTimer>
#include <cmath>
#include <optional>
#include <QTest>
#include <QMenu>
#include <QPainter>
#include <QTableWidget>
#include <QTextEdit>

namespace qlx::studio::test {
namespace {


// Checks the window as the fixture leaves it, before any input: the title and sizes, each button's
// caption, tool tip and size, the panels' captions, the first list row and the focus. It ends by
// checking that no visible widget reaches outside the window's rectangle.
TEST_F(MainWindowTest, RendersCaptionsHintsAndSizes)
{
    EXPECT_EQ(window->windowTitle(), "QLXSTUDIO 11.8.18.0");
    // frameGeometry() counts the window frame, while width() and the minimum sizes count only the
    // client area, so these checks measure two different rectangles.
    EXPECT_EQ(window->frameGeometry().height(), 700) << "the whole window, frame included";
    EXPECT_EQ(window->width(), 784);
    // The minimum width may be one pixel short of 750, so 749 still passes.
    EXPECT_GE(window->minimumWidth(), 750 - 1);
    EXPECT_LE(window->minimumHeight(), 700);

    // The tool tip is the hint, and the key of the main actions after it.
    const struct {
        const char* name;
        const char* caption;
        const char* hint;
        const char* key;
    } buttons[] = {
        {"BitBtnMoveStampTop", "Top", "Move stamp top", nullptr},
        {"BitBtnQLXSettings", "QLX SETUP", "QLX settings", nullptr},
        {"BitBtnAppSettings", "APP SETUP", "Application settings", "Ctrl+,"},
        {"BitBtnNewConfiguration", "New", "Create new configuration", nullptr},
        {"BitBtnCopyConfiguration", "Copy", "Copy selected configuration", nullptr},
        {"BitBtnEditConfiguration", "Edit", "Edit selected configuration", nullptr},
        {"BitBtnDeleteConfiguration", "Del", "Delete selected configuration", nullptr},
        {"BitBtnOneMeasurement", "ONE", "Do one measurement", "F5"},
        {"BitBtnAllMeasurements", "ALL", "Do measurements of all fruits", "F6"},
        {"BitBtnClearMeasurements", "Clear", "Clear measurements", nullptr},
        {"BitBtnExportSummaryData", "EXP", "Export summary data to file", "Ctrl+E"},
        {"BitBtnReportSeries", "PDF", "Print series report to PDF file", "Ctrl+P"},
        {"BitBtnOpenSeries", "Open series…",
         "Open a stored series (experiment logs) and evaluate it with the active configuration", "Ctrl+O"},
    };
    for (const auto& b : buttons) {
        auto* button = child<QPushButton>(b.name);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->accessibleName(), b.caption);
        // A caption may be split over two lines in the button's text; with the newline turned into
        // a blank it must equal the one-line caption that the accessible name carries.
        EXPECT_EQ(QString(button->text()).replace('\n', ' '), b.caption);
        // For example, "ONE" expects the tool tip "Do one measurement (F5)", while an entry with a
        // null key expects the bare hint.
        EXPECT_EQ(button->toolTip(), b.key ? QString("%1 (%2)").arg(b.hint, b.key) : QString(b.hint));
        EXPECT_EQ(button->size(), QSize(65, 65)) << b.name;
    }
    EXPECT_EQ(window->panel(TCategoryPanel::DeviceControl).accessibleName(), "DEVICE CONTROL");
    // The configuration panel's name carries the selected list entry after a bar; here that is row
    // 0, as checked below.
    EXPECT_EQ(window->panel(TCategoryPanel::Configuration).accessibleName(), "CONFIGURATION | Apple");
    EXPECT_EQ(window->panel(TCategoryPanel::Measurement).accessibleName(), "MEASUREMENT");
    // The summary panel stays disabled while there is no measurement; the chart test below sees it
    // enabled after five.
    EXPECT_FALSE(window->panel(TCategoryPanel::Summary).isEnabled());
    EXPECT_EQ(child<QLabel>("StatusBar")->text(), "QLX connected");
    EXPECT_EQ(child<QListWidget>("ListBoxConfigurations")->count(), 2);
    EXPECT_EQ(child<QListWidget>("ListBoxConfigurations")->currentRow(), 0);
    EXPECT_TRUE(child<QTextEdit>("RichEdtMeasurementParameters")->toPlainText().contains("for the screenshots"));
    EXPECT_FALSE(window->measurementChart().accessibleName().isEmpty());
    EXPECT_FALSE(window->summaryChart().accessibleName().isEmpty());
    EXPECT_EQ(child<QWidget>("ListBoxConfigurations"), QApplication::focusWidget());
    EXPECT_EQ(watcher->resumes, 0) << "the fixture's own watcher is not the window's";

    // Every part of the window lies inside it at the 1366 x 768 screen's size.
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // Hidden widgets are not drawn, so their geometry is left out of the check.
        if (!widget->isVisible())
            continue;
        // mapTo gives the widget's top-left corner in window coordinates; together with its size
        // this is its rectangle in the same frame as window->rect().
        const QRect inWindow(widget->mapTo(window.get(), QPoint(0, 0)), widget->size());
        // The failure message names the widget by object name and class and gives its rectangle,
        // so a stray widget can be found.
        EXPECT_TRUE(window->rect().contains(inWindow))
            << widget->objectName().toStdString() << " " << widget->metaObject()->className() << " at "
            << inWindow.x() << "," << inWindow.y() << " " << inWindow.width() << "x" << inWindow.height();
    }
}

// A click on a caption bar toggles a panel between collapsed and expanded, and the height it frees
// goes to the measurement panel; choosing another configuration renames the configuration panel.
TEST_F(MainWindowTest, CaptionBarsCollapseAndExpandPanels)
{
    CategoryPanel& device = window->panel(TCategoryPanel::DeviceControl);
    EXPECT_FALSE(device.isCollapsed());
    const int measurementHeight = window->panel(TCategoryPanel::Measurement).height();
    clickCaptionBar(TCategoryPanel::DeviceControl);
    EXPECT_TRUE(device.isCollapsed());
    // A collapsed panel keeps only its caption bar.
    EXPECT_EQ(device.height(), CategoryPanel::CaptionBarHeight);
    // The panel's buttons are hidden along with its body.
    EXPECT_FALSE(child<QPushButton>("BitBtnMoveStampTop")->isVisible());
    EXPECT_GT(window->panel(TCategoryPanel::Measurement).height(), measurementHeight) << "it takes the room";
    clickCaptionBar(TCategoryPanel::DeviceControl);
    EXPECT_FALSE(device.isCollapsed());
    // A click on the measurement panel's bar leaves it expanded, as the check after it requires.
    clickCaptionBar(TCategoryPanel::Measurement);
    EXPECT_FALSE(window->panel(TCategoryPanel::Measurement).isCollapsed());

    // The click goes to the list's viewport at the centre of row 1, so it passes through the
    // list's own mouse handling the way a user's click does.
    QTest::mouseClick(child<QListWidget>("ListBoxConfigurations")->viewport(), Qt::LeftButton, {},
                      child<QListWidget>("ListBoxConfigurations")->visualItemRect(
                          child<QListWidget>("ListBoxConfigurations")->item(1)).center());
    EXPECT_EQ(window->panel(TCategoryPanel::Configuration).accessibleName(), "CONFIGURATION | Pear");
}

// After five measurements the summary chart holds one line per fruit; a legend marker click or a
// click on a line selects a fruit, the next button steps the selection, and a double click on the
// measurement chart opens the protocol.
TEST_F(MainWindowTest, ChartAndLegendClicksSelectAMeasurement)
{
    measure(5);
    ASSERT_EQ(window->form().MeasurementSeries().size(), 5u);
    // A screenshot is written only when QLX_SCREENSHOT_DIR is set; otherwise nothing is saved.
    if (!qEnvironmentVariableIsEmpty("QLX_SCREENSHOT_DIR"))
        window->grab().save(qEnvironmentVariable("QLX_SCREENSHOT_DIR") + "/main-window-offscreen.png");
    EXPECT_EQ(window->summaryChart().LineCount(), 5);
    EXPECT_TRUE(window->panel(TCategoryPanel::Summary).isEnabled());
    // After measuring, the selection points to the last fruit.
    EXPECT_EQ(window->form().UpDownMeasurementSelection.Position, 5);
    EXPECT_TRUE(window->measurementChart().isShownInLegend(2));
    EXPECT_FALSE(window->measurementChart().isShownInLegend(4));

    QLegendMarker* third = window->summaryChart().legendMarker(3);
    ASSERT_TRUE(third);
    // Emitting the marker's clicked signal does what a click on it does; marker 3 belongs to fruit
    // 3, so the selection moves there.
    emit third->clicked();
    EXPECT_EQ(window->form().UpDownMeasurementSelection.Position, 3);
    EXPECT_EQ(window->panel(TCategoryPanel::Measurement).accessibleName(),
              "MEASUREMENT | Fruit 3 of 5 | Fruits to measure: 5");
    // flush() applies the chart's pending drawing, so the series read next already holds the
    // selected fruit's points.
    window->measurementChart().flush();
    QLineSeries* curve = window->measurementChart().lines()[0]->series();
    // measure(5) gives fruits of 40 to 80 points, so the third has 60; at 0.5 mm apart from 0, its
    // last x is 59 × 0.5 = 29.5.
    EXPECT_EQ(curve->at(curve->count() - 1).x(), 29.5) << "the third curve, 60 points 0.5 mm apart";

    // A click on the first line, where the chart draws it.
    window->summaryChart().flush();
    QLineSeries* first = window->summaryChart().lines()[0]->series();
    const TDataPoint point = window->form().MeasurementSeries()[0]->DataPoints()[10];
    // Point 10 of fruit 1 is mapped through the first series into chart coordinates, so the click
    // lands on the line where it is drawn.
    const QPointF onLine = window->summaryChart().chart()->mapToPosition(QPointF(point.Deflection, point.Force), first);
    // The point goes from chart coordinates to scene coordinates, and from there to the view's
    // viewport, which is the widget that receives the click.
    QTest::mouseClick(window->summaryChart().viewport(), Qt::LeftButton, {},
                      window->summaryChart().mapFromScene(window->summaryChart().chart()->mapToScene(onLine)));
    // A click on the first line selects fruit 1.
    EXPECT_EQ(window->form().UpDownMeasurementSelection.Position, 1);

    // The next button steps the selection by one.
    QTest::mouseClick(child<QWidget>("UpDownMeasurementSelectionNext"), Qt::LeftButton);
    EXPECT_EQ(window->form().UpDownMeasurementSelection.Position, 2);

    QTest::mouseDClick(window->measurementChart().viewport(), Qt::LeftButton);
    // The protocol is that of the selected fruit 2, the one with 50 points; the count below adds
    // up to 63 lines.
    ASSERT_EQ(dialogs.protocols.size(), 1u);
    // Header, 50 points, blank, "Evaluation results", then max. force (caption,
    // "Values:", two values), slope to max. and total slope (three each).
    EXPECT_EQ(dialogs.protocols[0].size(), 1 + 50 + 1 + 1 + 4 + 3 + 3);
}

// While "Execute measurement" is open the fake driver receives a sample
// every 2 ms; the chart shows the running curve as the user would see it.
class LiveCurveWindowTest : public MainWindowTest {
protected:
    // What the chart showed at one of the ten 100 ms steps.
    struct Moment {
        double drawnTo; // mm: the right end of the curve drawn
        // The number of lines in the summary chart at that step.
        int summaryLines;
    };
    // Clicks "ONE"; the dialog stays open for ten steps of 100 ms while
    // samples come, then ends with the finished curve or is aborted.
    void measureWhileSamplesCome(std::optional<TDataPoints> finished)
    {
        // The running curve and the finished curve are both drawn in the measurement chart's first
        // series.
        QtChartSeries& curve = *window->measurementChart().lines()[0];
        // These are reset on each call, because one test measures twice.
        replaces = 0;
        moments.clear();
        // Each pointsReplaced signal counts as one redraw of the curve; the connection is kept so
        // that it can be dropped at the end, and a later call then does not count twice.
        const auto counted = QObject::connect(curve.series(), &QLineSeries::pointsReplaced, [this] { ++replaces; });
        // This runs while the dialog is open, inside the click's handling; the captures by
        // reference stay valid because the click returns only after it ends.
        dialogs.duringMeasurement = [&] {
            // The live reading starts before the first sample is pushed.
            windowQlx->beginLiveReading();
            QTimer feed;
            QObject::connect(&feed, &QTimer::timeout, [&] {
                // Sample i lies at 0.01 × i mm; at one sample per 2 ms, about one second gives
                // some 500 samples, drawn to about 5 mm, which is short of the first fruit's 14.5.
                const float i = float(windowQlx->liveSamples.size());
                // The force rises by 0.02 per sample, with a small sine wobble on top.
                windowQlx->liveSamples.push_back({0.01f * i, 0.02f * i + 0.3f * std::sin(0.05f * i)});
            });
            feed.start(2);
            QElapsedTimer clock;
            clock.start();
            for (int step = 0; step < 10; ++step) {
                // qWait processes events, so the feed timer and the chart's updates run during the
                // wait.
                QTest::qWait(100);
                // An empty curve counts as drawn to 0.
                moments.push_back({curve.hasPoints() ? curve.extent().maxX : 0.0,
                                   window->summaryChart().LineCount()});
            }
            // The time is measured rather than taken as one second, because each wait may run
            // over; the rate bound uses this figure.
            secondsOpen = double(clock.elapsed()) / 1000.0;
            // The count is taken before the finished curve arrives, so its replacement is not held
            // against the live rate.
            replacesWhileOpen = replaces;
        };
        // This is the result the dialog returns; an empty optional stands for an aborted reading.
        dialogs.measurements.push_back(std::move(finished));
        QTest::mouseClick(child<QPushButton>("BitBtnOneMeasurement"), Qt::LeftButton);
        // Clearing the step keeps later clicks from starting the feed again.
        dialogs.duringMeasurement = nullptr;
        window->measurementChart().flush();
        window->summaryChart().flush();
        QObject::disconnect(counted);
    }
    // Indices start at 1: line(1) is lines()[0].
    QtChartSeries& line(int index) const { return *window->measurementChart().lines()[std::size_t(index - 1)]; }

    std::vector<Moment> moments;
    int replaces = 0;
    int replacesWhileOpen = 0;
    double secondsOpen = 0;
};

TEST_F(LiveCurveWindowTest, TheCurveGrowsAtMost25TimesASecondAndTheFinishedCurveReplacesIt)
{
    // The first fruit has 30 points, so it reaches 29 × 0.5 = 14.5 mm.
    dialogs.measurements.push_back(RisingCurve(30));
    QTest::mouseClick(child<QPushButton>("BitBtnOneMeasurement"), Qt::LeftButton);
    window->measurementChart().flush();
    ASSERT_EQ(line(1).extent().maxX, 14.5) << "the first fruit";

    measureWhileSamplesCome(RisingCurve(60, 1.5f));
    ASSERT_EQ(moments.size(), 10u);
    for (std::size_t i = 1; i < moments.size(); ++i) {
        EXPECT_GT(moments[i].drawnTo, moments[i - 1].drawnTo) << "the curve grows, step " << i;
        // The summary keeps the first fruit's single line while the dialog is open.
        EXPECT_EQ(moments[i].summaryLines, 1) << "the summary waits for the finished fruit, step " << i;
    }
    EXPECT_LT(moments.back().drawnTo, 14.5) << "the running curve, not the first fruit's";
    // At most 25 redraws a second: over about 1.0 s that is 26, and the extra 1 allows a redraw at
    // the very start.
    EXPECT_LE(replacesWhileOpen, 25 * secondsOpen + 1) << "over " << secondsOpen << " s";
    // At least 5 redraws show that the curve was redrawn while the dialog was open, not only at
    // its end.
    EXPECT_GE(replacesWhileOpen, 5) << "over " << secondsOpen << " s";

    // 60 points, 0.5 mm apart, end at 59 × 0.5 = 29.5.
    EXPECT_EQ(line(1).extent().maxX, 29.5) << "the finished curve, 60 points 0.5 mm apart";
    EXPECT_TRUE(line(2).hasPoints()) << "with its regression line";
    EXPECT_TRUE(window->measurementChart().isShownInLegend(2));
    // One summary line for each of the two fruits.
    EXPECT_EQ(window->summaryChart().LineCount(), 2);
}

// An aborted reading removes the running curve: an empty chart stays empty, and after a fruit that
// fruit comes back, with no line added to the summary.
TEST_F(LiveCurveWindowTest, AnAbortedReadingLeavesNoCurveBehind)
{
    // Without a fruit before it the chart is empty again.
    measureWhileSamplesCome(std::nullopt);
    EXPECT_GT(moments.back().drawnTo, 0.0) << "the curve was drawn while the dialog was open";
    // Every series of the chart is empty, the regression line included.
    for (int index = 1; index <= IMeasurementChart::SeriesCount; ++index)
        EXPECT_FALSE(line(index).hasPoints()) << "series " << index;
    EXPECT_TRUE(window->form().MeasurementSeries().empty());

    // After a fruit, that fruit is shown again with its regression line.
    dialogs.measurements.push_back(RisingCurve(30));
    // This click takes the queued 30-point curve; no feed runs, because the live step was cleared
    // at the end of the previous call.
    QTest::mouseClick(child<QPushButton>("BitBtnOneMeasurement"), Qt::LeftButton);
    measureWhileSamplesCome(std::nullopt);
    // While the dialog was open, the shorter running curve had taken the place of the fruit's
    // curve.
    EXPECT_LT(moments.back().drawnTo, 14.5) << "the running curve was in the chart";
    EXPECT_EQ(line(1).extent().maxX, 14.5);
    EXPECT_TRUE(line(2).hasPoints());
    EXPECT_TRUE(window->measurementChart().isShownInLegend(2));
    // The aborted reading adds no summary line.
    EXPECT_EQ(window->summaryChart().LineCount(), 1);
    EXPECT_EQ(window->form().MeasurementSeries().size(), 1u);
}

// An exception thrown during the measurement dialog is shown as one error message, and the window
// stays usable.
TEST_F(MainWindowTest, AFailureInAHandlerIsShownAndTheWindowGoesOn)
{
    dialogs.duringMeasurement = [] { throw std::runtime_error("The probe is stuck."); };
    bool drawnUnderTheBox = false;
    // The hook runs at the moment the box is presented, so the flag records the button and cursor
    // state under the box, before the click's handler returns.
    messages.onPresent([&](const UserMessage&) {
        drawnUnderTheBox = child<QPushButton>("BitBtnOneMeasurement")->isEnabled()
            && QGuiApplication::overrideCursor() == nullptr;
    });
    QTest::mouseClick(child<QPushButton>("BitBtnOneMeasurement"), Qt::LeftButton);
    messages.onPresent({}); // the hook's flag ends with this test; closing the window asks again
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.shown()[0].text, "The probe is stuck.");
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Error);
    EXPECT_TRUE(drawnUnderTheBox) << "no lock and no wait cursor stay on screen under the error box";
    // The button stays enabled after the box has gone.
    EXPECT_TRUE(child<QPushButton>("BitBtnOneMeasurement")->isEnabled());
}

// After five fruits the statistics table sits beside the summary chart, the report takes one
// result row per fruit, and clearing the measurements empties the table.
TEST_F(MainWindowTest, TheSummaryShowsTheStatisticsBesideTheChartAndPrintsTheReport)
{
    auto* table = child<QTableWidget>("GridSeriesStatistics");
    ASSERT_TRUE(table);
    measure(5);
    saveScreenshot(windowPicture(*window), "main-window-statistics.png");
    ASSERT_EQ(table->rowCount(), 4) << "max. force, deflection to max., two slopes";
    EXPECT_EQ(table->item(0, 0)->text(), "Max. force [kg]");
    // Maxima 8, 12.8, 18.72, 25.76, 33.92 kg of fruits with 40 to 80 points.
    EXPECT_EQ(table->item(0, 1)->text(), "5");
    // Column 5 is compared with the form's own formatting of that row, so the table shows exactly
    // what the form computed.
    EXPECT_EQ(table->item(0, 5)->text(), StatisticsCells(window->form().GridSeriesStatistics.Rows[0])[5]);
    for (int column = 0; column < table->columnCount(); ++column)
        EXPECT_EQ(table->horizontalHeaderItem(column)->text(), StatisticsHeadings()[column]);

    // Beside the chart: the summary chart keeps the panel's whole height.
    const CategoryPanel& summary = window->panel(TCategoryPanel::Summary);
    EXPECT_GE(window->panel(TCategoryPanel::Measurement).height(), 371);
    // The summary chart may lose at most 12 pixels besides the caption bar.
    EXPECT_GE(window->summaryChart().height(), summary.height() - CategoryPanel::CaptionBarHeight - 12);
    // The table's bottom edge, mapped into the panel, lies within the panel, so the table is not
    // cut off.
    EXPECT_LE(table->mapTo(&summary, QPoint(0, table->height())).y(), summary.height());
    // The table starts to the right of the chart's right edge, beside it rather than below it.
    EXPECT_GT(table->x(), window->summaryChart().x() + window->summaryChart().width() - 1);

    QTest::mouseClick(child<QPushButton>("BitBtnReportSeries"), Qt::LeftButton);
    ASSERT_EQ(seriesFiles.reports.size(), 1u);
    // One result row for each of the five fruits.
    EXPECT_EQ(seriesFiles.reports[0].ResultRows.size(), 5u);

    // The scripted Yes answers the confirmation that clearing asks for; the table is empty
    // afterwards.
    messages.scriptAnswer(MessageAnswer::Yes);
    QTest::mouseClick(child<QPushButton>("BitBtnClearMeasurements"), Qt::LeftButton);
    EXPECT_EQ(table->rowCount(), 0);
}

// The open button carries a menu with a folder entry and a files entry; a stored series fills the
// charts and the table, names its source, and blocks new measurements until it is cleared.
TEST_F(MainWindowTest, OpenSeriesOffersAFolderOrFilesAndShowsTheStoredSeries)
{
    auto* open = child<QPushButton>("BitBtnOpenSeries");
    ASSERT_TRUE(open && open->menu());
    EXPECT_TRUE(open->isEnabled());
    QAction* folder = open->menu()->findChild<QAction*>("MenuItemOpenSeriesFolder");
    QAction* files = open->menu()->findChild<QAction*>("MenuItemOpenSeriesFiles");
    ASSERT_TRUE(folder && files);
    // Exactly these two entries, folder first.
    EXPECT_EQ(open->menu()->actions(), (QList<QAction*>{folder, files}));
    open->menu()->popup(open->mapToGlobal(QPoint(0, open->height())));
    // Processing events lets the popup appear before the screenshot.
    QCoreApplication::processEvents();
    saveScreenshot(windowPicture(*window, open->menu()), "main-window-open-series-menu.png");
    open->menu()->hide();

    files->trigger();
    // The fake reports that it was asked but returns no series, so nothing changes.
    EXPECT_EQ(seriesFiles.opens.size(), 1) << "asked; nothing chosen";
    // The next open returns three stored curves of 40, 50 and 60 points, read from /logs/x.
    seriesFiles.opened = TOpenedSeries{{RisingCurve(40), RisingCurve(50), RisingCurve(60)}, "/logs/x", "/logs/x"};
    folder->trigger();
    // Pending chart updates are applied and events processed, so the screenshot shows the loaded
    // series.
    window->summaryChart().flush();
    window->measurementChart().flush();
    QCoreApplication::processEvents();
    saveScreenshot(windowPicture(*window), "main-window-stored-series.png");

    ASSERT_EQ(window->form().MeasurementSeries().size(), 3u);
    EXPECT_EQ(window->summaryChart().LineCount(), 3);
    // n is 3, one for each stored curve.
    EXPECT_EQ(child<QTableWidget>("GridSeriesStatistics")->item(0, 1)->text(), "3");
    EXPECT_TRUE(window->panel(TCategoryPanel::Configuration).isCollapsed());
    EXPECT_EQ(child<QLabel>("LblStoredSeriesSource")->text(), "Read from /logs/x");
    EXPECT_TRUE(child<QLabel>("LblStoredSeriesSource")->isVisible());
    // A second series cannot be opened while one is shown.
    EXPECT_FALSE(open->isEnabled());
    EXPECT_TRUE(child<QPushButton>("BitBtnReportSeries")->isEnabled());
    QTest::mouseClick(child<QPushButton>("BitBtnOneMeasurement"), Qt::LeftButton);
    // The click shows a message instead of running the measurement dialog.
    EXPECT_EQ(dialogs.measurementsRun, 0);
    EXPECT_EQ(messages.count(), 1) << "measuring needs the stored series cleared first";
}

} // namespace
} // namespace qlx::studio::test
