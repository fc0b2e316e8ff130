// A series beyond the single fruit, end to end: fruits measured on qlx-sim
// through the real window show their statistics, are printed as a PDF
// report, and, written as experiment logs, come back as a stored series with
// the same results.
#include "studio/app/ExperimentLogFiles.h"
#include "studio/model/UQLXMeasurement.h"
#include "studio/ui/CategoryPanel.h"
#include "studio/ui/HistoryWindow.h"
#include "studio/ui/MeasurementChartView.h"
#include "studio/ui/SummaryChartView.h"
#include "tests/studio/workbench/WorkbenchOnSimulator.h"

#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QTableWidget>

namespace qlx::studio::test {
namespace {

// The value texts of every fruit, in order.
QList<QStringList> Results(const TQLXStudioMainForm& form)
{
    // Flattens all evaluation values of one measurement into a single list, so each entry is one
    // fruit's value texts in order. Comparing these lists shows that the report, the logs and the
    // history give back the same results.
    QList<QStringList> results;
    for (const auto& measurement : form.MeasurementSeries()) {
        QStringList values;
        for (const auto& evaluation : measurement->Evaluations())
            for (const TQLXMeasurementEvaluationValue& value : evaluation->GetValues())
                values += value.Value.Text();
        results += values;
    }
    return results;
}

// Reads the grid row by row into the same shape as the StatisticsCells rows, so the visible table
// can be compared with the form's statistics in one check.
QList<QStringList> TableCells(const QTableWidget& table)
{
    QList<QStringList> cells;
    for (int row = 0; row < table.rowCount(); ++row) {
        QStringList line;
        for (int column = 0; column < table.columnCount(); ++column)
            line += table.item(row, column)->text();
        cells += line;
    }
    return cells;
}

// Extracts the PDF text with pdftotext in layout mode to standard output. It then folds every run
// of spaces and tabs into one space, so rows can be matched as single-spaced words whatever the
// column padding.
QString PdfText(const QString& fileName)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), fileName, QStringLiteral("-")});
    // Allows 60 seconds; on time-out or a non-zero exit the test fails, but the function still
    // returns whatever output was read.
    EXPECT_TRUE(tool.waitForFinished(60000) && tool.exitCode() == 0) << "pdftotext (poppler-utils) failed";
    return QString::fromUtf8(tool.readAllStandardOutput()).replace(QRegularExpression("[ \\t]+"), " ");
}

// The report's first page as a picture beside the window's pictures.
void SaveReportPicture(const QString& fileName)
{
    // Without QLX_SCREENSHOT_DIR no picture is made and nothing is checked.
    const QString folder = qEnvironmentVariable("QLX_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    // At 80 dpi with -singlefile, pdftoppm renders only the first page and adds .png to the
    // prefix, giving workbench-report.png in the folder.
    EXPECT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                                {"-r", "80", "-png", "-singlefile", fileName, folder + "/workbench-report"}),
              0);
}

TEST_F(WorkbenchOnSimulator, ScreenshotsOfTheStatisticsTheReportAndAStoredSeries)
{
    // Five apples on the simulator with a fixed seed, so the measured values are the same on every
    // run.
    startWorkbench({"--fruit", "apple", "--seed", "7"}, 5);
    click("BitBtnAllMeasurements");
    ASSERT_EQ(form().MeasurementSeries().size(), 5u);
    // The charts are flushed and pending events run, so the screenshot shows the finished series.
    window->measurementChart().flush();
    window->summaryChart().flush();
    QCoreApplication::processEvents();

    // The statistics of the five fruits beside the summary chart.
    auto* table = window->findChild<QTableWidget*>("GridSeriesStatistics");
    ASSERT_TRUE(table);
    // The series statistics take four rows.
    ASSERT_EQ(table->rowCount(), 4);
    QList<QStringList> statistics;
    for (const TValueStatistics& value : form().GridSeriesStatistics.Rows)
        statistics += StatisticsCells(value);
    // The window's grid must show exactly the cells the form's statistics give.
    EXPECT_EQ(TableCells(*table), statistics);
    // The first row is the maximum force, and its second cell reads 5.
    EXPECT_EQ(statistics[0].mid(0, 2), QStringList({"Max. force [kg]", "5"}));
    saveScreenshot(screenPicture(nullptr), "workbench-statistics.png");

    // The report, where the user names it.
    const QString report = folder.filePath("apple.pdf");
    // The scripted report dialog answers with this path, so the report is written there without a
    // real dialog.
    reportFileDialog.answer = report;
    click("BitBtnReportSeries");
    // If no file was written, the texts of the shown messages are printed to tell why.
    ASSERT_TRUE(QFileInfo::exists(report)) << messageTexts().join('\n').toStdString();
    const QString text = PdfText(report);
    EXPECT_TRUE(text.contains("Configuration Apple")) << text.toStdString();
    EXPECT_TRUE(text.contains("Fruits 5"));
    const QList<QStringList> measured = Results(form());
    for (int fruit = 1; fruit <= 5; ++fruit) {
        // Each report row is the fruit's number followed by its value texts, single-spaced.
        // Escaping keeps dots and brackets literal, and the anchors with optional spaces make it
        // match a whole line of the folded text. For example, fruit 1 with the values 5 and 2.1
        // must be the line "1 5 2.1".
        const QString row = QRegularExpression::escape(QString("%1 %2").arg(fruit).arg(measured[fruit - 1].join(' ')));
        EXPECT_TRUE(text.contains(QRegularExpression("(?m)^ ?" + row + " ?$")))
            << "fruit " << fruit << "\n" << text.toStdString();
    }
    // The first statistics row appears in the report too, with its cells joined by spaces.
    EXPECT_TRUE(text.contains(statistics[0].join(' ')));
    SaveReportPicture(report);

    // Each fruit written as the workbench logs it, then the series cleared.
    const QString logs = folder.filePath("logs/");
    QDir().mkpath(logs);
    // Fixed start time, advanced by one second per fruit, so each log gets its own file name.
    const QDateTime start(QDate(2024, 1, 31), QTime(14, 23, 5));
    // Each measurement's protocol goes into its own log, named from its time and the configuration
    // name Apple.
    for (int fruit = 0; fruit < 5; ++fruit)
        WriteExperimentLog(ExperimentLogFileName(logs, start.addSecs(fruit), "Apple"),
                           form().MeasurementSeries()[std::size_t(fruit)]->GetProtocol());
    // Clearing first proves that the series which follows comes from the logs and not from memory.
    click("BitBtnClearMeasurements");
    ASSERT_TRUE(form().MeasurementSeries().empty());

    // "Open series…" with its two ways.
    window->handle([this] { form().CategoryPanelExpand(TCategoryPanel::Configuration); });
    QCoreApplication::processEvents();
    auto* open = qobject_cast<QPushButton*>(child("BitBtnOpenSeries"));
    ASSERT_TRUE(open && open->isEnabled() && open->isVisible());
    // The menu pops up below the button only for the screenshot and is hidden again; its folder
    // action is triggered directly afterwards.
    open->menu()->popup(open->mapToGlobal(QPoint(0, open->height())));
    ASSERT_TRUE(waitFor([&] { return open->menu()->isVisible(); }));
    saveScreenshot(screenPicture(open->menu()), "workbench-open-series-menu.png");
    open->menu()->hide();

    // The folder picker is scripted to answer with the logs folder, and it must be asked exactly
    // once.
    seriesFolderPicker.scriptAnswer(logs);
    open->menu()->findChild<QAction*>("MenuItemOpenSeriesFolder")->trigger();
    EXPECT_EQ(seriesFolderPicker.requests.size(), 1u);
    ASSERT_EQ(form().MeasurementSeries().size(), 5u) << messageTexts().join('\n').toStdString();
    // Results, the statistics grid, the stored source and the five summary lines must all match
    // the series measured before.
    EXPECT_EQ(Results(form()), measured) << "the same results from the logs";
    EXPECT_EQ(TableCells(*table), statistics);
    EXPECT_EQ(form().StoredSeriesSource(), logs);
    window->measurementChart().flush();
    window->summaryChart().flush();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->summaryChart().LineCount(), 5);
    // After the series opens, the configuration panel is expected to be collapsed again.
    EXPECT_TRUE(window->panel(TCategoryPanel::Configuration).isCollapsed());
    saveScreenshot(screenPicture(nullptr), "workbench-stored-series.png");
}

} // namespace
TEST_F(WorkbenchOnSimulator, ScreenshotsOfASeriesKeptInTheHistoryAndOpenedFromItsWindow)
{
    // Four apples with another seed; once measuring ends, the history store is expected to keep
    // the series by itself.
    startWorkbench({"--fruit", "apple", "--seed", "11"}, 4);
    window->measurementChart().flush();
    QCoreApplication::processEvents();
    saveScreenshot(screenPicture(nullptr), "workbench-history-button.png");
    click("BitBtnAllMeasurements");
    ASSERT_EQ(form().MeasurementSeries().size(), 4u);
    // The series is saved while events run, so this waits until the store holds one series of four
    // fruits.
    ASSERT_TRUE(waitFor([this] {
        const std::vector<THistorySeriesSummary> found = history.Store()->FindSeries({});
        return found.size() == 1 && found[0].Fruits == 4;
    }));
    // The instrument as qlx-sim's version reply names it (7.21).
    const THistorySeries kept = history.Store()->LoadSeries(history.Store()->FindSeries({})[0].Series.Id)->Series;
    EXPECT_EQ(kept.InstrumentModel, QStringLiteral("RV-31"));
    EXPECT_EQ(kept.InstrumentFirmware, QStringLiteral("7.21"));
    EXPECT_FALSE(kept.DriverVersion.isEmpty());
    const QList<QStringList> measured = Results(form());
    // Clearing asks a question first; the scripted Yes lets it go through.
    messages->scriptAnswer(MessageAnswer::Yes);
    click("BitBtnClearMeasurements");

    // The history window is opened through the form's handler, run inside the window's handling.
    window->handle([this] { form().BitBtnHistoryClick(); });
    ui::HistoryWindow* historyWindow = history.Window();
    ASSERT_TRUE(historyWindow);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(historyWindow));
    ASSERT_EQ(historyWindow->table()->model()->rowCount(), 1);
    // The row is selected so the screenshot shows it and Open acts on it.
    historyWindow->table()->selectRow(0);
    QCoreApplication::processEvents();
    saveScreenshot(historyWindow->grab().toImage(), "workbench-history-window.png");

    // Open loads the kept series back into the form as four measurements.
    QTest::mouseClick(historyWindow->button(QStringLiteral("Open")), Qt::LeftButton);
    ASSERT_EQ(form().MeasurementSeries().size(), 4u);
    EXPECT_EQ(Results(form()), measured) << "the same curves give the same results";
    // The source names the history entry rather than a folder.
    EXPECT_TRUE(form().StoredSeriesSource().startsWith(QStringLiteral("History: Apple of ")));
    window->measurementChart().flush();
    window->summaryChart().flush();
    QCoreApplication::processEvents();
    saveScreenshot(screenPicture(nullptr), "workbench-history-series-opened.png");
}

} // namespace qlx::studio::test
