// The history window's logic on a real history: filters, sorting, the texts
// of the table, the trend, the CSV export in the user's locale, delete with
// a confirmation that names the series, restore, and opening a series.
#include "studio/app/HistoryBrowser.h"

#include "studio/store/LocalHistoryStore.h"
#include "tests/studio/store/GeneratedHistory.h"
#include "tests/studio/support/FakeHistoryUser.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qlx::studio::test {
using qlx::test::RecordingMessagePresenter;
namespace {

// Handed to GenerateHistory as the end of the generated history; the newest series' trend label
// and delete prompt both expect this time, 2026-10-01 12:00.
const QDateTime End(QDate(2026, 10, 1), QTime(12, 0));

// Only the kind and the values vary between calls, and every other series field is fixed, so cell
// texts, CSV lines and trend points can be compared with literal strings.
THistorySeriesSummary Row(THistorySeriesKind kind, std::vector<THistoryValueSummary> values)
{
    THistorySeriesSummary row;
    row.Series.Kind = kind;
    row.Series.Started = QDateTime(QDate(2026, 9, 30), QTime(8, 5));
    row.Series.ConfigurationName = QStringLiteral("Elstar");
    row.Series.DeliveryCode = QStringLiteral("D17");
    row.Series.TimeCode = QStringLiteral("08:15");
    row.Series.Station = QStringLiteral("LAB-1");
    // The semicolon is the German CSV separator and the quotes must be doubled, so this one
    // comment exercises both kinds of quoting in the CSV test.
    row.Series.Comment = QStringLiteral("cold store; \"A\"");
    row.Fruits = 20;
    row.Values = std::move(values);
    return row;
}

// Each test gets its own temporary folder holding a generated history: 12 series in three
// stations, and an opened series has 3 measurements of 50 points.
class HistoryBrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The history file must exist before the store starts, and the store must run before
        // Refresh, so that the browser's rows are filled from the generated file before any test
        // body runs.
        qlx::test::GenerateHistory(path, 12, 3, 50, End);
        store.Start();
        browser.Refresh();
    }
    // Returns the means of one value column in the order the rows are shown. Rows that lack that
    // value are skipped, and a value without a mean counts as -1.0 so that its row still takes
    // part in the sort check.
    std::vector<double> means(int column) const
    {
        std::vector<double> found;
        for (const THistorySeriesSummary& row : browser.Rows)
            if (const THistoryValueSummary* value = ValueOf(row, browser.ValueColumns[std::size_t(column)]))
                found.push_back(value->Mean.value_or(-1.0));
        return found;
    }

    // Members are initialised in declaration order: dir exists before path is taken from it, path
    // before store, and store and user before browser takes them.
    QTemporaryDir dir;
    QString path = dir.filePath(HistoryFileName);
    TLocalHistoryStore store{path, 50};
    FakeHistoryUser user;
    RecordingMessagePresenter& messages = user.messages;
    FakeSaveFileDialog& saveDialog = user.saveDialog;
    // With the English locale the browser writes '.' decimals and ',' CSV separators, and
    // dir.path() becomes the folder the save dialog starts in.
    THistoryBrowser browser{user.parts(store, QLocale(QLocale::English), dir.path())};
};

} // namespace

TEST(HistoryTable, ShowsEachCellAsTheLocaleWritesIt)
{
    // The table rounds a mean and its SD to the third field's digits. For example 6.1234 and
    // 0.40251 with 3 give 6.123 and 0.403, and 1.5 with 2 gives 1.50. When the SD is missing only
    // the mean is shown, and when the mean is missing the cell shows "-".
    const std::vector<THistoryValueSummary> values{
        {QStringLiteral("Max. force"), QStringLiteral("kg"), 3, 20, 6.1234, 0.40251},
        {QStringLiteral("Total slope"), QStringLiteral("kg/mm"), 2, 1, 1.5, std::nullopt},
        {QStringLiteral("Slope to max."), QStringLiteral("kg/mm"), 2, 0, std::nullopt, std::nullopt},
    };
    const THistorySeriesSummary row = Row(THistorySeriesKind::Import, values);
    // The value columns are taken from the rows' values, and each heading is the value name
    // followed by its unit in brackets.
    const std::vector<THistoryValueColumn> columns = HistoryValueColumns({row});
    EXPECT_EQ(HistoryHeadings(columns),
              QStringList({"Date", "Configuration", "Delivery code", "Time code", "Station", "Fruits",
                           "Max. force [kg]", "Total slope [kg/mm]", "Slope to max. [kg/mm]"}));
    // The two locales differ only in the decimal separator; dates are written the same way in
    // both.
    const QLocale english(QLocale::English), german(QLocale::German);
    const struct {
        int column;
        const char* english;
        const char* german;
    } cases[] = {
        {hcDate, "2026-09-30 08:05", "2026-09-30 08:05"},
        {hcConfiguration, "Elstar (import)", "Elstar (import)"},
        {hcDeliveryCode, "D17", "D17"},
        {hcTimeCode, "08:15", "08:15"},
        {hcStation, "LAB-1", "LAB-1"},
        {hcFruits, "20", "20"},
        {hcFirstValue, "6.123 ± 0.403", "6,123 ± 0,403"},
        {hcFirstValue + 1, "1.50", "1,50"},
        {hcFirstValue + 2, "-", "-"},
        {hcFirstValue + 3, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(HistoryCellText(row, c.column, columns, english), QString::fromUtf8(c.english));
        EXPECT_EQ(HistoryCellText(row, c.column, columns, german), QString::fromUtf8(c.german));
    }
    // With no values and no columns the configuration cell still works, and its suffix follows the
    // series kind.
    EXPECT_EQ(HistoryCellText(Row(THistorySeriesKind::Reanalysis, {}), hcConfiguration, {}, english),
              QStringLiteral("Elstar (re-analysis)"));
}

TEST(HistoryTable, GivesTheTrendOfAValueOldestFirst)
{
    // The Id is a name-based UUID of the hour, so each row has a distinct Id that is the same on
    // every run.
    const auto row = [](int hour, std::optional<double> mean, std::optional<double> sd) {
        THistorySeriesSummary summary = Row(THistorySeriesKind::Measured,
                                            {{QStringLiteral("Max. force"), QStringLiteral("kg"), 3, 4, mean, sd}});
        summary.Series.Id = QUuid::createUuidV5(QUuid(), QString::number(hour));
        summary.Series.Started = QDateTime(QDate(2026, 9, 30), QTime(hour, 0));
        return summary;
    };
    // Newest first as the table shows them; one without a mean, one of
    // another configuration's value only.
    std::vector<THistorySeriesSummary> rows{row(12, 6.5, 0.25), row(10, std::nullopt, std::nullopt), row(9, 5.5, {}),
                                            row(8, 6.0, 0.5)};
    // With unit N this row no longer matches the requested kg value and drops out of the trend.
    rows[2].Values[0].Unit = QStringLiteral("N");
    // Of the four rows, only those at 12:00 and 8:00 have the requested value with a mean.
    // Reversed to oldest first, trend[0] is the 8:00 row and trend[1] is the 12:00 row, which is
    // rows[0].
    const std::vector<THistoryTrendPoint> trend =
        HistoryTrendPoints(rows, {QStringLiteral("Max. force"), QStringLiteral("kg"), 3});
    ASSERT_EQ(trend.size(), 2u);
    EXPECT_EQ(trend[0].Started, QDateTime(QDate(2026, 9, 30), QTime(8, 0)));
    EXPECT_EQ(trend[0].Mean, 6.0);
    EXPECT_EQ(trend[0].StandardDeviation, 0.5);
    EXPECT_EQ(trend[1].SeriesId, rows[0].Series.Id);
    EXPECT_EQ(trend[1].Count, 4);
    EXPECT_EQ(trend[1].DeliveryCode, QStringLiteral("D17"));
}

TEST(HistoryTable, WritesCsvForTheLocalesSpreadsheet)
{
    const THistorySeriesSummary row =
        Row(THistorySeriesKind::Measured, {{QStringLiteral("Max. force"), QStringLiteral("kg"), 3, 20, 6.1234, 0.40251},
                                           {QStringLiteral("Slope to max."), QStringLiteral("kg/mm"), 2, 0, {}, {}}});
    const std::vector<THistoryValueColumn> columns = HistoryValueColumns({row});
    // Each value takes three CSV columns (mean, SD, n), and there is a Comment column that the
    // table lacks. Means and SDs are written with four decimals whatever the value's digits, so
    // 0.40251 becomes 0,4025. A missing mean and SD leave empty fields while n still reads 0.
    EXPECT_EQ(HistoryCsvLines({row}, columns, QLocale(QLocale::German)),
              QStringList({QStringLiteral("Date;Configuration;Delivery code;Time code;Station;Fruits;Comment;"
                                          "Max. force [kg] mean;Max. force [kg] SD;Max. force [kg] n;"
                                          "Slope to max. [kg/mm] mean;Slope to max. [kg/mm] SD;Slope to max. [kg/mm] n"),
                           QStringLiteral("2026-09-30 08:05;Elstar;D17;08:15;LAB-1;20;\"cold store; \"\"A\"\"\";"
                                          "6,1234;0,4025;20;;;0")}));
    // English uses ',' as separator and '.' as decimal. The comment has no comma here, yet it is
    // still quoted because of its quotes.
    EXPECT_EQ(HistoryCsvLines({row}, columns, QLocale(QLocale::English)).at(1),
              QStringLiteral("2026-09-30 08:05,Elstar,D17,08:15,LAB-1,20,\"cold store; \"\"A\"\"\",6.1234,0.4025,20,,,0"));
}

TEST_F(HistoryBrowserTest, ShowsTheSeriesThatPassTheFilter)
{
    // All 12 generated series pass the empty filter, and the status text counts them.
    EXPECT_EQ(browser.Rows.size(), 12u);
    EXPECT_EQ(browser.StatusText, QStringLiteral("12 series"));
    // The first six headings are the fixed columns from Date to Fruits, so mid(6) leaves only the
    // value columns, in the order given here.
    EXPECT_EQ(browser.Headings().mid(6), QStringList({"Max. force [kg]", "Deflection to max. [mm]",
                                                      "Slope to max. [kg/mm]", "Total slope [kg/mm]"}));
    EXPECT_EQ(browser.Choices.Stations, QStringList({"LAB-1", "LAB-2", "QC-HALL"}));
    // The trend holds one point per shown row.
    EXPECT_EQ(browser.TrendPoints.size(), 12u);

    THistoryFilter filter;
    filter.Station = QStringLiteral("QC-HALL");
    filter.CommentText = QStringLiteral("cold");
    // Station and comment text must both match, and only one generated series meets both.
    browser.ApplyFilter(filter);
    ASSERT_EQ(browser.Rows.size(), 1u); // series 8: QC-HALL, "Elstar, cold store 3"
    EXPECT_EQ(browser.CellText(0, hcStation), QStringLiteral("QC-HALL"));
    // Applying the filter recomputes the trend as well, so it follows the filtered rows.
    EXPECT_EQ(browser.TrendPoints.size(), 1u);
    EXPECT_EQ(browser.TrendPoints[0].SeriesId, browser.Rows[0].Series.Id);
}

TEST_F(HistoryBrowserTest, SortsByEachKindOfColumn)
{
    // Dates newest first at the start.
    for (std::size_t i = 1; i < browser.Rows.size(); ++i)
        EXPECT_GT(browser.Rows[i - 1].Series.Started, browser.Rows[i].Series.Started);
    // means(0) reads the first value column, the one this sort uses.
    browser.SortBy(hcFirstValue, Qt::AscendingOrder);
    std::vector<double> ascending = means(0);
    EXPECT_TRUE(std::is_sorted(ascending.begin(), ascending.end()));
    browser.SortBy(hcFirstValue, Qt::DescendingOrder);
    std::vector<double> descending = means(0);
    EXPECT_TRUE(std::is_sorted(descending.rbegin(), descending.rend()));
    // Configurations sort by name; within one name the date order stays newest first.
    browser.SortBy(hcConfiguration, Qt::AscendingOrder);
    EXPECT_EQ(browser.CellText(0, hcConfiguration), QStringLiteral("Apple firmness"));
    EXPECT_EQ(browser.CellText(11, hcConfiguration), QStringLiteral("Pear 8 mm"));
    // Within one configuration the newest first.
    EXPECT_GT(browser.Rows[0].Series.Started, browser.Rows[1].Series.Started);
    // Ascending by date reverses the default order of newest first.
    browser.SortBy(hcDate, Qt::AscendingOrder);
    EXPECT_LT(browser.Rows[0].Series.Started, browser.Rows[1].Series.Started);
}

TEST_F(HistoryBrowserTest, NamesTheTrendPointUnderThePointer)
{
    // Index 1 picks the second value column, "Deflection to max. [mm]", which is why the label
    // ends in mm.
    browser.ChooseTrendValue(1);
    ASSERT_EQ(browser.TrendPoints.size(), 12u);
    const THistoryTrendPoint& point = browser.TrendPoints.back(); // series 0, the newest
    // The label joins date, configuration, delivery code and time code with two spaces, followed
    // by the value.
    EXPECT_TRUE(browser.TrendPointLabel(point).startsWith(
        QStringLiteral("2026-10-01 12:00  Apple firmness  D01  06:00: ")))
        << browser.TrendPointLabel(point).toStdString();
    EXPECT_TRUE(browser.TrendPointLabel(point).endsWith(QStringLiteral(" mm (3 fruits)")));
}

TEST_F(HistoryBrowserTest, DeletesAfterAskingAndRestores)
{
    const QUuid first = browser.Rows[0].Series.Id;
    // Answering No leaves the prompt shown and the 12 rows untouched.
    messages.scriptAnswer(MessageAnswer::No);
    browser.DeleteSeries(0);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.shown()[0].caption, QStringLiteral("Delete series"));
    EXPECT_EQ(messages.shown()[0].text,
              QStringLiteral("Delete the series \"Apple firmness\" of 2026-10-01 12:00 (delivery code D01, time code "
                             "06:00, 3 fruits at LAB-1) from the history?\r\n\r\nDeleted series can be restored for "
                             "30 days."));
    EXPECT_EQ(messages.shown()[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(browser.Rows.size(), 12u);

    messages.scriptAnswer(MessageAnswer::Yes);
    // After Yes the deleted series leaves the table, and the next newest moves up to row 0.
    browser.DeleteSeries(0);
    EXPECT_EQ(browser.Rows.size(), 11u);
    EXPECT_NE(browser.Rows[0].Series.Id, first);

    THistoryFilter deleted;
    deleted.Deleted = true;
    // The Deleted filter shows only deleted series, here the one just deleted.
    browser.ApplyFilter(deleted);
    ASSERT_EQ(browser.Rows.size(), 1u);
    EXPECT_EQ(browser.StatusText, QStringLiteral("1 deleted series (restorable for 30 days after deletion)"));
    browser.DeleteSeries(0); // not from the deleted ones
    // The count stays at the two earlier prompts, so no confirmation was shown for a series that
    // is already deleted.
    EXPECT_EQ(messages.count(), 2);
    // A restored series leaves the deleted view at once.
    browser.RestoreSeries(0);
    EXPECT_TRUE(browser.Rows.empty());
    browser.ApplyFilter({});
    EXPECT_EQ(browser.Rows.size(), 12u);
    // The restored series keeps its start time, so it is back at the top of the newest-first
    // table.
    EXPECT_EQ(browser.Rows[0].Series.Id, first);
}

TEST_F(HistoryBrowserTest, ExportsTheFilteredTable)
{
    THistoryFilter filter;
    filter.ConfigurationName = QStringLiteral("Kiwi ripeness");
    browser.ApplyFilter(filter);
    // The answer has no extension; the export adds ".csv", as the file opened below shows.
    saveDialog.answer = dir.filePath(QStringLiteral("kiwis"));
    browser.ExportTable();
    EXPECT_EQ(saveDialog.defaultFileNames, QStringList({QStringLiteral("history.csv")}));
    EXPECT_EQ(saveDialog.startFolders, QStringList({dir.path()}));
    QFile file(dir.filePath(QStringLiteral("kiwis.csv")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Four Kiwi ripeness series pass the filter. The file ends with a newline, so splitting on
    // '\n' leaves one empty element at the end.
    EXPECT_EQ(lines.size(), 1 + 4 + 1); // heading, four series, the end of the last line
    EXPECT_TRUE(lines[1].contains(",Kiwi ripeness,"));

    // Writing into a folder that does not exist fails. The earlier successful export showed no
    // message, so this failure's message is the only one.
    saveDialog.answer = dir.filePath(QStringLiteral("missing/folder/x.csv"));
    browser.ExportTable();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.shown()[0].text.startsWith(QStringLiteral("Failed to export the history table to file ")));
}

TEST_F(HistoryBrowserTest, HandsTheWholeSeriesToTheMainWindow)
{
    std::optional<THistoryStoredSeries> opened;
    // The browser hands the whole loaded series to this callback, measurements and configuration
    // XML included, not just the summary row.
    browser.OnOpenSeries = [&](const THistoryStoredSeries& ASeries) { opened = ASeries; };
    browser.OpenSeries(2);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->Series.Id, browser.Rows[2].Series.Id);
    EXPECT_EQ(opened->Measurements.size(), 3u);
    EXPECT_EQ(opened->Measurements[0].Points.size(), 50u);
    EXPECT_FALSE(opened->Series.ConfigurationXml.isEmpty());
    // Rows run from 0 to 11, so index 12 is past the end and produces no message.
    browser.OpenSeries(12);
    EXPECT_EQ(messages.count(), 0);
}

} // namespace qlx::studio::test
