// The series beyond the single fruit in the main window: its statistics,
// its report, and a stored series opened from experiment logs.
#include "tests/studio/app/MainFormFixture.h"
#include "tests/studio/model/ModelTestSupport.h"

namespace qlx::studio::test {
namespace {

// Every series test starts connected, with one configuration of three evaluations and the comment
// the report header shows.
class SeriesTest : public MainFormTest {
protected:
    void SetUp() override
    {
        writeConfiguration(EvaluationConfiguration("Apple", "MST"), "juicy");
        start();
        // Folders that exist, as the dialogs are shown them.
        logging.seriesFolder = folder.path() + "/logs/series/";
        QDir().mkpath(logging.seriesFolder);
        // The stored folder is created here; storedSeries only names it.
        QDir().mkpath(storedFolder);
    }
    int seriesSize() const { return int(form->MeasurementSeries().size()); }
    QStringList meanColumn() const
    {
        QStringList means;
        // Column 2 holds the mean: in the report row for readings 4.00 and 4.40 the cells are
        // name, count 2, mean 4.20, then 0.28 and 6.7, the sample standard deviation and its
        // percentage of the mean.
        for (const TValueStatistics& value : form->GridSeriesStatistics.Rows)
            means += StatisticsCells(value)[2];
        return means;
    }
    void clear()
    {
        // The clear asks for confirmation; answering Yes lets it empty the series, and the
        // question is then forgotten.
        messages.scriptAnswer(MessageAnswer::Yes);
        form->BitBtnClearMeasurementsClick();
        messages.clear();
    }
    // Curves as logs hold them: RisingCurve(n) peaks at 0.2 kg per step.
    TOpenedSeries storedSeries(std::vector<int> lengths) const
    {
        // Curves start empty and are appended below; both folder fields name the stored folder,
        // which the form later reports as the series' source and the report's start folder.
        TOpenedSeries series{{}, storedFolder, storedFolder};
        for (int n : lengths)
            series.Curves.push_back(RisingCurve(n));
        return series;
    }
    const QString storedFolder = folder.path() + "/logs/20240131-142305";
    // Fixes the locale so expected numbers use English formatting, such as the decimal point in
    // "4.20".
    ScopedLocale english{QLocale::English};
};

TEST_F(SeriesTest, StatisticsFollowEachMeasurementAndClearEmptiesThem)
{
    EXPECT_TRUE(form->GridSeriesStatistics.Rows.empty());
    measureOne(RisingCurve(30)); // maximum 4.00 kg at 10.00 mm
    ASSERT_EQ(form->GridSeriesStatistics.Rows.size(), 4u) << "max. force, deflection to max., two slopes";
    EXPECT_EQ(form->GridSeriesStatistics.Rows[0].Count, 1);
    EXPECT_EQ(meanColumn().mid(0, 2), QStringList({"4.00", "10.00"}));
    // The revision is kept to check that a second measurement raises it.
    const int revision = form->GridSeriesStatistics.Revision;

    measureOne(RisingCurve(33)); // maximum 4.40 kg at 11.00 mm
    EXPECT_GT(form->GridSeriesStatistics.Revision, revision);
    EXPECT_EQ(form->GridSeriesStatistics.Rows[0].Count, 2);
    // Each mean is taken over both fruits: (4.00 + 4.40) / 2 = 4.20 and (10.00 + 11.00) / 2 =
    // 10.50.
    EXPECT_EQ(meanColumn().mid(0, 2), QStringList({"4.20", "10.50"}));

    clear();
    EXPECT_TRUE(form->GridSeriesStatistics.Rows.empty());
}

TEST_F(SeriesTest, TheReportHoldsTheSeriesItsConfigurationAndLumorasCodes)
{
    exchange.lumoraParameters = TLumoraParameters{.DeliveryCode = "D17", .TimeCode = "08:15"};
    // With logging on, the report dialog starts in the series' log folder.
    form->Settings().SetLogExperiments(true);
    measureOne(RisingCurve(30));
    measureOne(RisingCurve(33));
    // An unchosen report file stands for a cancelled dialog.
    seriesFiles.reportChosen = false;
    form->BitBtnReportSeriesClick();
    EXPECT_TRUE(seriesFiles.reports.empty()) << "cancelled";

    seriesFiles.reportChosen = true;
    form->BitBtnReportSeriesClick();
    // Both clicks asked for a file, the cancelled one as well, and each start folder is the series
    // folder without its trailing slash.
    EXPECT_EQ(seriesFiles.reportStartFolders, QStringList(2, folder.path() + "/logs/series"))
        << "beside the series' logs";
    ASSERT_EQ(seriesFiles.reports.size(), 1u);
    const TSeriesReportContent& report = seriesFiles.reports[0];
    // Resolution comes from the configuration's default dr01, and the fruit count from the two
    // measurements.
    const std::vector<std::pair<QString, QString>> header{
        {"Date", "2024-02-01 09:30:00"}, {"Configuration", "Apple"},  {"Comment", "juicy"},
        {"Resolution", "0.1 mm"},        {"Delivery code", "D17"},    {"Time code", "08:15"},
        {"Fruits", "2"}};
    EXPECT_EQ(report.Header, header);
    ASSERT_EQ(report.Curves.size(), 2u);
    EXPECT_EQ(report.Curves[1]->size(), 33u);
    EXPECT_EQ(report.ResultHeadings, QStringList({"Fruit", "Max. force\n[kg]", "Deflection to max.\n[mm]",
                                                  "Slope to max.\n[kg/mm]", "Total slope\n[kg/mm]"}));
    ASSERT_EQ(report.ResultRows.size(), 2u);
    // The first cell is the fruit's number, here 2 for the 33-point curve with 4.40 kg at 11.00
    // mm.
    EXPECT_EQ(report.ResultRows[1].mid(0, 3), QStringList({"2", "4.40", "11.00"}));
    ASSERT_EQ(report.StatisticsRows.size(), 4u);
    EXPECT_EQ(report.StatisticsRows[0], QStringList({"Max. force [kg]", "2", "4.20", "0.28", "6.7", "4.00", "4.40"}));
    EXPECT_EQ(form->Cursor, TCursor::Default);
}

TEST_F(SeriesTest, AStoredSeriesIsEvaluatedShownAndCountedButNeitherLoggedNorSent)
{
    form->Settings().SetLogExperiments(true);
    const QString logs = folder.path() + "/lab/logs";
    QDir().mkpath(logs);
    // The folder dialog starts in the logging directory, as the "folder at" entry below shows.
    form->Settings().SetLoggingDirectory(logs);
    seriesFiles.opened = storedSeries({30, 33, 36});
    form->MenuItemOpenSeriesFolderClick();

    EXPECT_EQ(seriesFiles.opens, QStringList{"folder at " + logs});
    ASSERT_EQ(seriesSize(), 3);
    EXPECT_EQ(form->MeasurementSeries()[2]->Evaluations().size(), 3u) << "the active configuration's evaluations";
    // A 36-point curve peaks at index 24, so its maximum force is 0.2 · 24 = 4.80.
    EXPECT_EQ(form->MeasurementSeries()[2]->Evaluations()[0]->GetValues()[0].Value.Text(), "4.80");
    EXPECT_EQ(summaryChart.lines.size(), 3u);
    EXPECT_EQ(summaryChart.holds, QStringList({"hold", "release"})) << "drawn once, at the end";
    EXPECT_EQ(measurementChart.at(1).points.size(), 36u) << "the last one is shown";
    // The selection covers all three curves and sits on the last one.
    EXPECT_EQ(form->UpDownMeasurementSelection.Max, 3);
    EXPECT_EQ(form->UpDownMeasurementSelection.Position, 3);
    EXPECT_TRUE(form->UpDownMeasurementSelection.Enabled && form->BitBtnClearMeasurements.Enabled);
    EXPECT_FALSE(form->BitBtnTransmitToLumora.Enabled);
    EXPECT_FALSE(form->BitBtnOpenSeries.Enabled);
    EXPECT_TRUE(form->CategoryPnlConfiguration.Collapsed && form->CategoryPnlDeviceControl.Collapsed);
    EXPECT_TRUE(form->CategoryPnlSummary.Enabled && !form->CategoryPnlSummary.Collapsed);
    // The mean of 4.00, 4.40 and 4.80 is 4.40.
    EXPECT_EQ(meanColumn()[0], "4.40");
    EXPECT_EQ(form->StoredSeriesSource(), storedFolder);
    EXPECT_TRUE(logging.loggedSeriesSizes.empty()) << "not logged again";
    EXPECT_EQ(exchange.seriesStartChecks, 0) << "Lumora is not asked";

    // Transmitting a stored series sends nothing.
    form->BitBtnTransmitToLumoraClick();
    EXPECT_TRUE(exchange.transmitted.empty());
    form->BitBtnExportSummaryDataClick();
    EXPECT_EQ(logging.exportedSeriesSizes, std::vector<int>{3});
    form->BitBtnReportSeriesClick();
    // A stored series' report starts beside the logs it was read from, not in the logging
    // directory.
    EXPECT_EQ(seriesFiles.reportStartFolders, QStringList{storedFolder}) << "beside the logs read";
    ASSERT_EQ(seriesFiles.reports.size(), 1u);
    EXPECT_EQ(seriesFiles.reports[0].Header[4], std::make_pair(QString("Read from"), storedFolder));

    // The second open is refused while the stored series is held, so no dialog is counted.
    form->MenuItemOpenSeriesFilesClick();
    EXPECT_EQ(seriesFiles.opens.size(), 1) << "not while a series is held";
    EXPECT_EQ(seriesSize(), 3);
}

TEST_F(SeriesTest, MeasuringNeedsTheStoredSeriesClearedFirst)
{
    seriesFiles.opened = storedSeries({30});
    // The files dialog is used here instead of the folder dialog.
    form->MenuItemOpenSeriesFilesClick();
    // Nothing logged yet, so no logging folder: the data directory.
    EXPECT_EQ(seriesFiles.opens, QStringList{"files at " + QDir::cleanPath(form->Settings().DataDirectory())});
    dialogs.measurements.push_back(RisingCurve(30));
    // Both measuring buttons are refused with the same message, and no measurement dialog runs.
    form->BitBtnOneMeasurementClick();
    form->BitBtnAllMeasurementsClick();
    EXPECT_EQ(dialogs.measurementsRun, 0);
    EXPECT_EQ(texts(), QStringList(2, "The series shown was read from experiment logs or the history. Please "
                                      "clear it before measuring."));

    clear();
    // Clearing forgets where the series was read from and allows opening another.
    EXPECT_TRUE(form->StoredSeriesSource().isEmpty());
    EXPECT_TRUE(form->BitBtnOpenSeries.Enabled);
    form->BitBtnOneMeasurementClick();
    EXPECT_EQ(seriesSize(), 1);
    EXPECT_EQ(exchange.seriesStartChecks, 1) << "a measured series begins as always";
    // A measured series in turn disables opening a stored one.
    EXPECT_FALSE(form->BitBtnOpenSeries.Enabled);
}

TEST_F(SeriesTest, AStoredSeriesStoppedWhileDrawnLeavesNothingOfIt)
{
    seriesFiles.opened = storedSeries({30, 33, 36});
    // The fake stops handing out curves after two of the three, which stands for a user stopping
    // the read.
    seriesFiles.stopTakingAfter = 2;
    form->MenuItemOpenSeriesFolderClick();
    // The two curves already taken are not kept: the window returns to having no series.
    EXPECT_EQ(seriesSize(), 0);
    EXPECT_TRUE(summaryChart.lines.empty());
    EXPECT_EQ(summaryChart.holds, QStringList({"hold", "release"})) << "the chart draws again";
    EXPECT_TRUE(form->StoredSeriesSource().isEmpty());
    EXPECT_FALSE(form->CategoryPnlSummary.Enabled);
    EXPECT_TRUE(form->BitBtnOpenSeries.Enabled) << "another series may be opened";
    EXPECT_FALSE(form->BitBtnClearMeasurements.Enabled);
    EXPECT_EQ(form->Cursor, TCursor::Default);
    EXPECT_TRUE(texts().isEmpty()) << "stopped by the user: no question, no message";
}

TEST_F(SeriesTest, NothingChosenOrNothingReadLeavesTheWindowAsItWas)
{
    // The first open uses whatever the fake holds by default and the second an empty series; both
    // dialogs are counted, yet neither changes the window.
    form->MenuItemOpenSeriesFolderClick();
    seriesFiles.opened = TOpenedSeries{};
    form->MenuItemOpenSeriesFilesClick();
    EXPECT_EQ(seriesFiles.opens.size(), 2);
    EXPECT_EQ(seriesSize(), 0);
    EXPECT_FALSE(form->CategoryPnlSummary.Enabled);
    EXPECT_TRUE(form->BitBtnOpenSeries.Enabled);
    EXPECT_EQ(form->Cursor, TCursor::Default);
}

} // namespace
} // namespace qlx::studio::test
