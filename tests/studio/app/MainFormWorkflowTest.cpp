// Measuring: one fruit, a series with pause, abort and continue, clearing,
// and the fruits-to-measure field.
#include "tests/studio/app/MainFormFixture.h"

namespace qlx::studio::test {
namespace {

// Every workflow test starts connected with one configuration of three evaluations.
class WorkflowTest : public MainFormTest {
protected:
    void SetUp() override
    {
        writeConfiguration(EvaluationConfiguration("Apple", "MST"));
        start();
    }
    void setFruitsToMeasure(int fruits)
    {
        form->EdtFruitsToMeasure.Value = fruits;
        // The exit handler takes the new value; any message it shows is dropped.
        form->EdtFruitsToMeasureExit();
        messages.clear();
    }
    void scriptFruits(int count)
    {
        // Curves of 30, 31, 32 and more points, so each fruit differs.
        for (int i = 0; i < count; ++i)
            dialogs.measurements.push_back(RisingCurve(30 + i));
    }
    const TButtonState& all() const { return form->BitBtnAllMeasurements; }
    int seriesSize() const { return int(form->MeasurementSeries().size()); }
};

TEST_F(WorkflowTest, OneFruitIsMeasuredWithThePanelsLockedAndShownAfterwards)
{
    // The hook runs while a measurement is in progress and checks that everything but that
    // measurement is locked.
    dialogs.duringMeasurement = [&] {
        EXPECT_TRUE(watcher->suspended);
        EXPECT_TRUE(form->CategoryPnlDeviceControl.Collapsed && !form->CategoryPnlDeviceControl.Enabled);
        EXPECT_TRUE(form->CategoryPnlConfiguration.Collapsed && !form->CategoryPnlConfiguration.Enabled);
        EXPECT_FALSE(form->BitBtnOneMeasurement.Enabled || form->BitBtnAllMeasurements.Enabled
                     || form->BitBtnMoveStampTop.Enabled);
        EXPECT_FALSE(form->BitBtnClearMeasurements.Enabled || form->UpDownMeasurementSelection.Enabled);
        EXPECT_EQ(form->Cursor, TCursor::HourGlass);
    };
    exchange.lumoraParameters = TLumoraParameters{.DeliveryCode = "D17"};
    measureOne(RisingCurve(30));

    // The start of a series is checked with the exchange once.
    EXPECT_EQ(exchange.seriesStartChecks, 1);
    EXPECT_EQ(form->CurrentLumoraParameters(), TLumoraParameters{.DeliveryCode = "D17"});
    // The configuration's resolution, dr01 by default, reaches the measurement dialog.
    EXPECT_EQ(dialogs.resolutions, std::vector<TDisplacementResolution>{dr01});
    ASSERT_EQ(seriesSize(), 1);
    EXPECT_EQ(form->MeasurementSeries()[0]->Evaluations().size(), 3u);
    EXPECT_FALSE(watcher->suspended);
    EXPECT_EQ(form->Cursor, TCursor::Default);
    EXPECT_TRUE(form->CategoryPnlDeviceControl.Enabled && form->CategoryPnlDeviceControl.Collapsed);
    EXPECT_TRUE(form->BitBtnOneMeasurement.Enabled && form->BitBtnClearMeasurements.Enabled);
    EXPECT_TRUE(form->UpDownMeasurementSelection.Enabled);
    EXPECT_EQ(form->UpDownMeasurementSelection.Max, 1);
    EXPECT_EQ(form->UpDownMeasurementSelection.Position, 1);
    // The caption counts the fruits measured so far against the fruits-to-measure value.
    EXPECT_EQ(form->CategoryPnlMeasurement.Caption, "MEASUREMENT | Fruit 1 of 1 | Fruits to measure: 5");
    EXPECT_TRUE(form->CategoryPnlSummary.Enabled && !form->CategoryPnlSummary.Collapsed);
    ASSERT_EQ(summaryChart.lines.size(), 1u);
    EXPECT_EQ(summaryChart.lines[0].tag, 1);
    EXPECT_EQ(summaryChart.lines[0].title, "#1");
    EXPECT_EQ(summaryChart.lines[0].series->points.size(), 30u);
    EXPECT_TRUE(exchange.transmitted.empty()) << "one fruit is sent by hand only";

    measureOne(RisingCurve(31));
    // A second fruit belongs to the same series, so it is not checked again.
    EXPECT_EQ(exchange.seriesStartChecks, 1) << "asked before the first fruit of a series only";
    EXPECT_EQ(summaryChart.lines.size(), 2u);
    EXPECT_EQ(form->CategoryPnlMeasurement.Caption, "MEASUREMENT | Fruit 2 of 2 | Fruits to measure: 5");
}

TEST_F(WorkflowTest, ARefusedSeriesStartMeasuresNothing)
{
    // With the series start refused, neither ONE nor ALL runs a measurement or suspends the
    // watcher.
    exchange.allowSeriesStart = false;
    measureOne(RisingCurve(30));
    form->BitBtnAllMeasurementsClick();
    EXPECT_EQ(dialogs.measurementsRun, 0);
    EXPECT_EQ(watcher->suspends, 0);
}

TEST_F(WorkflowTest, AllMeasuresOnlyWhileFruitsRemain)
{
    const struct {
        int fruitsToMeasure;
        int measuredBefore;
        int measuredByAll;
    } cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 1, 2}, {1, 0, 1}};
    for (const auto& c : cases) {
        form->BitBtnClearMeasurementsClick();
        setFruitsToMeasure(c.fruitsToMeasure);
        scriptFruits(c.measuredBefore);
        for (int i = 0; i < c.measuredBefore; ++i)
            form->BitBtnOneMeasurementClick();
        dialogs.measurementsRun = 0;
        scriptFruits(c.measuredByAll);
        form->BitBtnAllMeasurementsClick();
        EXPECT_EQ(dialogs.measurementsRun, c.measuredByAll) << c.fruitsToMeasure << " fruits, " << c.measuredBefore;
        // Texts are checked only in refused cases, as a run that measures also asks about the
        // silent peer.
        if (c.measuredByAll == 0) {
            EXPECT_EQ(texts(), QStringList{"The number of already measured fruits is at least as high as the number "
                                           "of requested fruits!"});
        }
        EXPECT_EQ(form->AllMeasurementsState(), TQLXStudioMainForm::msNotRunning);
        messages.clear();
    }
}

TEST_F(WorkflowTest, AnEmptyFruitsFieldBecomesOneAndIsSaved)
{
    form->EdtFruitsToMeasure.Value.reset();
    // An empty field is replaced by 1 when it loses focus.
    form->EdtFruitsToMeasureExit();
    EXPECT_EQ(form->EdtFruitsToMeasure.Value, 1);
    // A fresh settings object read from the file proves the value was saved.
    TQLXStudioSettings reread;
    reread.LoadFromFile(form->SettingsFilename());
    EXPECT_EQ(reread.FruitsToMeasure(), 1);
}

TEST_F(WorkflowTest, ASeriesOfThreeWithTheSilentPeerAsksOnceAndSendsNothing)
{
    setFruitsToMeasure(3);
    scriptFruits(3);
    // While running, the ALL button offers a pause and stays enabled.
    dialogs.duringMeasurement = [&] {
        EXPECT_EQ(all().Caption, "Pause");
        EXPECT_EQ(all().Hint, "Pause measurements of all fruits");
        EXPECT_TRUE(all().Enabled);
        EXPECT_EQ(form->AllMeasurementsState(), TQLXStudioMainForm::msRunning);
    };
    form->BitBtnAllMeasurementsClick();
    // With the peer silent, the question is asked once before the series, not per fruit.
    EXPECT_EQ(texts(), QStringList{"Lumora is currently not running! Do you want to go on without Lumora?"});
    EXPECT_EQ(messages.shown()[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(seriesSize(), 3);
    EXPECT_TRUE(exchange.transmitted.empty());
    EXPECT_EQ(form->AllMeasurementsState(), TQLXStudioMainForm::msNotRunning);
    EXPECT_EQ(all().Caption, "ALL");
    EXPECT_EQ(all().Hint, "Do measurements of all fruits");
    EXPECT_EQ(summaryChart.lines.size(), 3u);
    // The first show resumed once without a suspend, so every suspend during the series was
    // matched by a resume.
    EXPECT_EQ(watcher->suspends, watcher->resumes - 1) << "resumed after the series as after the first show";
    EXPECT_FALSE(watcher->suspended);
}

TEST_F(WorkflowTest, DecliningToGoOnWithoutLumoraMeasuresNothing)
{
    messages.scriptAnswer(MessageAnswer::No);
    form->BitBtnAllMeasurementsClick();
    EXPECT_EQ(dialogs.measurementsRun, 0);
    EXPECT_EQ(form->AllMeasurementsState(), TQLXStudioMainForm::msNotRunning);
}

TEST_F(WorkflowTest, AbortingTheSecondOfFivePausesAndContinueAsksForTheOtherFour)
{
    // The missing second curve stands for an aborted measurement.
    dialogs.measurements = {RisingCurve(30), std::nullopt};
    form->BitBtnAllMeasurementsClick();
    EXPECT_EQ(seriesSize(), 1);
    EXPECT_EQ(form->AllMeasurementsState(), TQLXStudioMainForm::msPaused);
    EXPECT_EQ(all().Caption, "Continue");
    EXPECT_EQ(all().Hint, "Continue measurements of all fruits");
    // The paused series offers to continue with the button enabled.
    EXPECT_TRUE(all().Enabled) << "the lock gives it back";
    EXPECT_TRUE(form->BitBtnOneMeasurement.Enabled);

    dialogs.measurementsRun = 0;
    scriptFruits(4);
    form->BitBtnAllMeasurementsClick();
    // Continuing asks only for the four fruits still missing out of five.
    EXPECT_EQ(dialogs.measurementsRun, 4);
    EXPECT_EQ(seriesSize(), 5);
    EXPECT_EQ(exchange.seriesStartChecks, 1) << "the series had begun";
    EXPECT_EQ(form->AllMeasurementsState(), TQLXStudioMainForm::msNotRunning);
    EXPECT_EQ(all().Caption, "ALL");
}

TEST_F(WorkflowTest, PausePressedDuringAMeasurementEndsTheSeriesAfterIt)
{
    scriptFruits(5);
    dialogs.duringMeasurement = [&] {
        // Clicking ALL again from inside the second measurement presses "Pause"; that measurement
        // still completes before the series stops.
        if (dialogs.measurementsRun == 2)
            form->BitBtnAllMeasurementsClick(); // "Pause"
    };
    form->BitBtnAllMeasurementsClick();
    EXPECT_EQ(seriesSize(), 2);
    EXPECT_EQ(form->AllMeasurementsState(), TQLXStudioMainForm::msPaused);
    EXPECT_EQ(all().Caption, "Continue");
    EXPECT_TRUE(all().Enabled);
}

TEST_F(WorkflowTest, AnUnexpectedFailureInTheSeriesPausesItAndKeepsWhatWasMeasured)
{
    scriptFruits(5);
    dialogs.duringMeasurement = [&] {
        // The failure is thrown inside the third measurement, so only two fruits are kept.
        if (dialogs.measurementsRun == 3)
            throw std::runtime_error("driver gone mad");
    };
    // The exception leaves the click, but the series is paused and the window unlocked.
    EXPECT_THROW(form->BitBtnAllMeasurementsClick(), std::runtime_error);
    EXPECT_EQ(seriesSize(), 2);
    EXPECT_EQ(form->AllMeasurementsState(), TQLXStudioMainForm::msPaused);
    EXPECT_EQ(all().Caption, "Continue");
    EXPECT_TRUE(all().Enabled);
    EXPECT_FALSE(watcher->suspended);
    EXPECT_EQ(form->Cursor, TCursor::Default);
    EXPECT_TRUE(form->CategoryPnlDeviceControl.Enabled);

    dialogs.duringMeasurement = nullptr;
    // Continuing without the hook completes all five fruits.
    form->BitBtnAllMeasurementsClick();
    EXPECT_EQ(seriesSize(), 5);
    EXPECT_EQ(form->AllMeasurementsState(), TQLXStudioMainForm::msNotRunning);
}

TEST_F(WorkflowTest, WithLumoraAliveEachFruitIsSentAndAFailedTransferPauses)
{
    form->StudioEndpointLumoraIsAlive("/run/lumora");
    scriptFruits(5);
    dialogs.duringMeasurement = [&] {
        // Renewed announcements keep the peer alive; transfers succeed for the first two fruits
        // and fail from the third on.
        form->StudioEndpointLumoraIsAlive("/run/lumora"); // still announcing
        exchange.transmitSucceeds = dialogs.measurementsRun < 3;
    };
    form->BitBtnAllMeasurementsClick();
    EXPECT_TRUE(exchange.lastAlive);
    EXPECT_EQ(exchange.lastPeer, "/run/lumora");
    ASSERT_EQ(exchange.transmitted.size(), 3u);
    // The failed third transfer was still attempted, with the third measurement.
    EXPECT_EQ(exchange.transmitted[2], form->MeasurementSeries()[2].get());
    EXPECT_EQ(texts(), QStringList{"Transmitting data to Lumora failed!\r\n\r\nPlease ensure measurement dialog is "
                                   "opened in Lumora and send measurement result manually again BEFORE continuing."});
    EXPECT_EQ(form->AllMeasurementsState(), TQLXStudioMainForm::msPaused);
}

TEST_F(WorkflowTest, APeerFallingSilentDuringTheSeriesIsAskedAboutBeforeEachFruit)
{
    form->StudioEndpointLumoraIsAlive("/run/lumora");
    scriptFruits(5);
    messages.scriptAnswer(MessageAnswer::Yes);
    messages.scriptAnswer(MessageAnswer::Yes);
    messages.scriptAnswer(MessageAnswer::No);
    // Each measurement moves the clock 5 s, past the one-second window, so the peer is silent once
    // the first fruit is done.
    dialogs.duringMeasurement = [&] { now = now.addSecs(5); }; // silent from the first fruit on
    form->BitBtnAllMeasurementsClick();
    // Before fruits 2, 3 and 4 the user is asked; the answers are Yes, Yes and No, so three fruits
    // are measured and the series then pauses.
    EXPECT_EQ(texts(), QStringList(3, "Lumora is not running anymore or measurement dialog was closed! Do you want to "
                                      "go on without Lumora?"));
    EXPECT_EQ(seriesSize(), 3);
    EXPECT_TRUE(exchange.transmitted.empty());
    EXPECT_EQ(form->AllMeasurementsState(), TQLXStudioMainForm::msPaused);
}

TEST_F(WorkflowTest, ClearDuringAPauseStartsAfresh)
{
    dialogs.measurements = {RisingCurve(30), std::nullopt};
    form->BitBtnAllMeasurementsClick();
    messages.clear();
    messages.scriptAnswer(MessageAnswer::No);
    // Answering No keeps the paused series.
    form->BitBtnClearMeasurementsClick();
    EXPECT_EQ(seriesSize(), 1) << "answered No";

    // With no scripted answer left the second clear goes ahead, asking the same question once
    // more.
    form->BitBtnClearMeasurementsClick();
    EXPECT_EQ(texts(), QStringList(2, "Are you sure that you want to clear your measurements?"));
    EXPECT_EQ(seriesSize(), 0);
    EXPECT_EQ(form->AllMeasurementsState(), TQLXStudioMainForm::msNotRunning);
    EXPECT_EQ(all().Caption, "ALL");
    EXPECT_EQ(all().Hint, "Do measurements of all fruits");
    EXPECT_EQ(form->CategoryPnlMeasurement.Caption, "MEASUREMENT");
    EXPECT_TRUE(!form->CategoryPnlSummary.Enabled && form->CategoryPnlSummary.Collapsed);
    EXPECT_FALSE(form->UpDownMeasurementSelection.Enabled || form->BitBtnClearMeasurements.Enabled
                 || form->BitBtnTransmitToLumora.Enabled);
    EXPECT_TRUE(summaryChart.lines.empty());
    for (int i = 1; i <= 4; ++i) {
        // All four measurement chart series are empty and their legend entries hidden with no
        // title.
        EXPECT_TRUE(measurementChart.at(i).points.empty());
        EXPECT_EQ(measurementChart.legend[std::size_t(i - 1)], std::make_pair(false, QString()));
    }
    EXPECT_TRUE(form->CurrentLoggingDirectory().isEmpty());
    EXPECT_FALSE(form->CurrentLumoraParameters());

    scriptFruits(1);
    form->BitBtnOneMeasurementClick();
    // After the clear the next fruit begins a new series and is checked again.
    EXPECT_EQ(exchange.seriesStartChecks, 2) << "a new series begins";
}

TEST_F(WorkflowTest, EachMeasurementIsLoggedWhenLoggingIsOn)
{
    measureOne(RisingCurve(30));
    // The first fruit, measured with logging off, leaves no log.
    EXPECT_TRUE(logging.loggedSeriesSizes.empty());
    form->Settings().SetLogExperiments(true);
    scriptFruits(2);
    form->BitBtnAllMeasurementsClick();
    // Each log gets the series size after its fruit, so the earlier unlogged fruit counts: 2, then
    // 3.
    EXPECT_EQ(logging.loggedSeriesSizes, (std::vector<int>{2, 3}));
    EXPECT_EQ(form->CurrentLoggingDirectory(), "/logs/series/") << "the series keeps its folder";
    form->BitBtnExportSummaryDataClick();
    EXPECT_EQ(logging.exportedSeriesSizes, std::vector<int>{3});
}

TEST_F(WorkflowTest, TheTransmitButtonSendsTheSelectedMeasurementAndSaysWhenItFailed)
{
    scriptFruits(2);
    form->BitBtnOneMeasurementClick();
    form->BitBtnOneMeasurementClick();
    // Position 1 selects the first of the two measurements.
    form->UpDownMeasurementSelectionClick(1);
    exchange.transmitSucceeds = false;
    form->BitBtnTransmitToLumoraClick();
    ASSERT_EQ(exchange.transmitted.size(), 1u);
    EXPECT_EQ(exchange.transmitted[0], form->MeasurementSeries()[0].get());
    // Without a running series the failure message ends before the request to send again before
    // continuing.
    EXPECT_EQ(texts(), QStringList{"Transmitting data to Lumora failed!\r\n\r\nPlease ensure measurement dialog is "
                                   "opened in Lumora."});
}

} // namespace
} // namespace qlx::studio::test
