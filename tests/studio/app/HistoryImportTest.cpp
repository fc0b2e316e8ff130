// Experiment logs written by the workbench's own writer, imported into a
// real history: the series they make, their curves and results, the report
// with the logs that could not be read, and an import of the same logs again
// that adds nothing.
#include "studio/app/HistoryImport.h"

#include "studio/app/ExperimentLogFiles.h"
#include "studio/model/UQLXMaxForceMeasurementEvaluation.h"
#include "studio/model/UQLXMeasurement.h"
#include "studio/model/UQLXMeasurementSlopeToMaxEvaluation.h"
#include "studio/model/UQLXMeasurementTotalSlopeEvaluation.h"
#include "studio/store/LocalHistoryStore.h"
#include "tests/studio/store/GeneratedHistory.h"
#include "tests/studio/support/FakeDesktop.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/RecordingMessagePresenter.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qlx::studio::test {
using qlx::test::RecordingMessagePresenter;
using qlx::test::waitFor;
namespace {

// A curve that rises to a peak and falls, at 0.1 mm.
TDataPointsRef Curve(double peak)
{
    // Sixty points at 0.1 mm steps, from 0.0 to 5.9 mm. Force rises linearly to the peak at i = 40
    // (4.0 mm) and then falls to 41/60 of the peak at i = 59.
    auto points = std::make_shared<TDataPoints>();
    for (int i = 0; i < 60; ++i)
        points->push_back({float(i * 0.1), float(peak * (i < 40 ? i / 40.0 : 1.0 - (i - 40) / 60.0))});
    return points;
}

// The protocol has three evaluations. The max-force one gives two values, maximum and deflection
// to it, so an imported series has four values. A caption is prefixed to its value names, as
// "Firm: Max. force" below shows.
QStringList Protocol(double peak, const QString& caption = {})
{
    TQLXMeasurement measurement(Curve(peak));
    auto maximum = std::make_shared<TQLXMaxForceMeasurementEvaluation>();
    maximum->SetCaption(caption);
    measurement.AddEvaluation(maximum);
    measurement.AddEvaluation(std::make_shared<TQLXMeasurementSlopeToMaxEvaluation>());
    measurement.AddEvaluation(std::make_shared<TQLXMeasurementTotalSlopeEvaluation>());
    return measurement.GetProtocol();
}

class HistoryImportTest : public ::testing::Test {
protected:
    void SetUp() override { store.Start(); }

    // The folders are created first because logs may sit in nested folders such as D17/0815.
    void writeLog(const QString& relative, const QStringList& lines)
    {
        const QString path = logs.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        WriteExperimentLog(path, lines);
    }
    void writeFile(const QString& relative, const QByteArray& content)
    {
        QFile file(logs.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Imports and waits until the history holds every fruit handed over.
    THistoryImportReport import()
    {
        // The spy is attached before the import starts, so no MeasurementKept signal can be missed
        // while waiting.
        QSignalSpy kept(&store, &IHistoryStore::MeasurementKept);
        const std::optional<THistoryImportReport> report = ImportExperimentLogs(logs.path(), store, station);
        EXPECT_TRUE(report);
        EXPECT_TRUE(waitFor([&] { return kept.count() == report->Fruits; }));
        return *report;
    }

    QTemporaryDir logs, data;
    TLocalHistoryStore store{data.filePath(HistoryFileName), 50};
    // Every imported series carries this station and this user login, as the checks below expect.
    THistoryStation station{QStringLiteral("LAB-7"), QStringLiteral("anna"), QStringLiteral("11.8.18.0"), {}};
};

} // namespace

TEST_F(HistoryImportTest, MakesSeriesOfTheLogsOfAFolder)
{
    // Three fruits of one series, one after a pause of two hours, two of
    // another configuration in a subfolder, a damaged log and a text file.
    writeLog(QStringLiteral("20260930-101500-Apple.log"), Protocol(5.0));
    writeLog(QStringLiteral("20260930-101530-Apple.log"), Protocol(6.0));
    writeLog(QStringLiteral("20260930-101530-Apple-2.log"), Protocol(7.0));
    writeLog(QStringLiteral("20260930-121600-Apple.log"), Protocol(4.0));
    writeLog(QStringLiteral("D17/0815/20260930-080000-Kiwi.log"), Protocol(2.0, QStringLiteral("Firm")));
    writeLog(QStringLiteral("D17/0815/20260930-080100-Kiwi.log"), Protocol(3.0, QStringLiteral("Firm")));
    // Force "x" is not a number. This log counts among the logs but fails, and its failure text
    // starts with its file name.
    writeFile(QStringLiteral("20260930-101600-Apple.log"), "Deflection [mm]; Force [kg]\r\n0.00; x\r\n");
    writeFile(QStringLiteral("notes.txt"), "not a log");

    // Seven logs: six good ones plus the damaged one; notes.txt is not counted. Three series: the
    // Apples at 10:15:00 and 10:15:30 (two files in the same second), the 12:16 Apple after the
    // pause, and the Kiwis of another configuration.
    const THistoryImportReport report = import();
    EXPECT_EQ(report.Logs, 7);
    EXPECT_EQ(report.Series, 3);
    EXPECT_EQ(report.Fruits, 6);
    ASSERT_EQ(report.Failures.size(), 1);
    EXPECT_TRUE(report.Failures[0].startsWith(QStringLiteral("20260930-101600-Apple.log: "))) << report.Failures[0].toStdString();

    const std::vector<THistorySeriesSummary> series = store.FindSeries({});
    ASSERT_EQ(series.size(), 3u);
    // Newest first: the Apple fruit after the pause, the three Apples, the Kiwis.
    EXPECT_EQ(series[0].Fruits, 1);
    EXPECT_EQ(series[1].Fruits, 3);
    EXPECT_EQ(series[2].Fruits, 2);
    EXPECT_EQ(series[1].Series.ConfigurationName, QStringLiteral("Apple"));
    EXPECT_EQ(series[2].Series.ConfigurationName, QStringLiteral("Kiwi"));
    // Started comes from the time in the first log's name and Ended from the last one's.
    EXPECT_EQ(series[1].Series.Started, QDateTime(QDate(2026, 9, 30), QTime(10, 15)));
    EXPECT_EQ(series[1].Series.Ended, QDateTime(QDate(2026, 9, 30), QTime(10, 15, 30)));
    for (const THistorySeriesSummary& summary : series) {
        EXPECT_EQ(summary.Series.Kind, THistorySeriesKind::Import);
        EXPECT_EQ(summary.Series.Station, QStringLiteral("LAB-7"));
        EXPECT_EQ(summary.Series.UserLogin, QStringLiteral("anna"));
        EXPECT_EQ(summary.Series.Resolution, dr01);
    }
    // Mean and SD of the logged maxima: 5, 6 and 7.
    ASSERT_EQ(series[1].Values.size(), 4u);
    EXPECT_EQ(series[1].Values[0].ValueName, QStringLiteral("Max. force"));
    EXPECT_EQ(series[1].Values[0].Unit, QStringLiteral("kg"));
    // The SD uses the n-1 divisor: the deviations -1, 0 and 1 give sqrt(2/2) = 1.0.
    EXPECT_DOUBLE_EQ(*series[1].Values[0].Mean, 6.0);
    EXPECT_DOUBLE_EQ(*series[1].Values[0].StandardDeviation, 1.0);
    EXPECT_EQ(series[2].Values[0].ValueName, QStringLiteral("Firm: Max. force"));

    // The curves as the log reader reads them, bit for bit.
    const std::optional<THistoryStoredSeries> kiwis = store.LoadSeries(series[2].Series.Id);
    ASSERT_TRUE(kiwis);
    ASSERT_EQ(kiwis->Measurements.size(), 2u);
    const TDataPoints read = ReadExperimentLog(logs.filePath(QStringLiteral("D17/0815/20260930-080100-Kiwi.log")));
    EXPECT_TRUE(qlx::test::SameCurveBits(kiwis->Measurements[1].Points, read));
    // Measurements are numbered from 1 in time order, so the later Kiwi at 08:01 is number 2.
    EXPECT_EQ(kiwis->Measurements[1].Index, 2);
}

TEST_F(HistoryImportTest, AddsNothingWhenTheSameLogsComeAgain)
{
    writeLog(QStringLiteral("20260930-101500-Apple.log"), Protocol(5.0));
    writeLog(QStringLiteral("20260930-101530-Apple.log"), Protocol(6.0));
    import();
    const THistoryImportReport again = import();
    // The report counts every fruit handed over, even those the history already kept, while the
    // series stays at two fruits.
    EXPECT_EQ(again.Fruits, 2);
    const std::vector<THistorySeriesSummary> series = store.FindSeries({});
    ASSERT_EQ(series.size(), 1u);
    EXPECT_EQ(series[0].Fruits, 2);
    EXPECT_EQ(series[0].Values[0].Count, 2);

    // A later log of the same series joins it.
    writeLog(QStringLiteral("20260930-101600-Apple.log"), Protocol(7.0));
    import();
    ASSERT_EQ(store.FindSeries({}).size(), 1u);
    EXPECT_EQ(store.FindSeries({})[0].Fruits, 3);
}

TEST_F(HistoryImportTest, ReportsAndStopsThroughItsWindowParts)
{
    // Five Pear logs, one per second from 10:15:00 to 10:15:04.
    for (int second = 0; second < 5; ++second)
        writeLog(QStringLiteral("20260930-1015%1-Pear.log").arg(second, 2, 10, QLatin1Char('0')), Protocol(5.0 + second));
    FakeFolderPicker folders;
    FakeProgress progress;
    RecordingMessagePresenter messages;

    // Without a scripted folder the picker is cancelled: the import returns false and shows no
    // message, but the start folder is still passed to the picker.
    EXPECT_FALSE(RunHistoryImport(folders, progress, messages, store, station, QStringLiteral("/start")));
    EXPECT_EQ(folders.requests.at(0).startFolder, QStringLiteral("/start"));
    EXPECT_EQ(messages.count(), 0);

    // Stopping after two steps shows progress up to 2/5, hides the progress window, returns false
    // and reports nothing.
    progress.stopAfter = 2;
    folders.scriptAnswer(logs.path());
    EXPECT_FALSE(RunHistoryImport(folders, progress, messages, store, station, {}));
    EXPECT_EQ(progress.steps, QStringList({QStringLiteral("Importing experiment logs 0/5"),
                                           QStringLiteral("Importing experiment logs 1/5"),
                                           QStringLiteral("Importing experiment logs 2/5"), QStringLiteral("hidden")}));
    EXPECT_EQ(messages.count(), 0);

    // A limit this high is never reached, so this import runs to the end.
    progress.stopAfter = 1 << 30;
    folders.scriptAnswer(logs.path());
    EXPECT_TRUE(RunHistoryImport(folders, progress, messages, store, station, {}));
    ASSERT_EQ(messages.count(), 1);
    const UserMessage shown = messages.shown().at(0);
    EXPECT_EQ(shown.caption, QStringLiteral("History import"));
    EXPECT_EQ(shown.icon, MessageIcon::Information);
    EXPECT_EQ(shown.text, QStringLiteral("Experiment logs in \"%1\": 5\r\nSeries kept in the history: 1\r\n"
                                         "Fruits kept: 5 (those kept by an earlier import are not added again)")
                              .arg(logs.path()));
}

TEST(LoggedResults, ReadsTheValuesOfEachEvaluation)
{
    // The log text is parsed only after its data lines, from the "Evaluation results" section.
    const auto results = [](const char* text) { return LoggedResults(QByteArrayView(text)); };
    const std::vector<THistoryResult> plain = results(
        "Deflection [mm]; Force [kg]\r\n0.00; 0.000\r\n\r\nEvaluation results\r\n"
        "- Maximum force\r\n  Values:\r\n  Max. force: 6.125 kg\r\n  Deflection to max.: 3,40 mm\r\n"
        "- Slope to maximum\r\n\"Early\"\r\n  Parameters:\r\n  Start: 0.5 mm\r\n  Values:\r\n  Slope to max.: - kg/mm\r\n"
        "- Slope to maximum\r\n  Values:\r\n  Slope to max.: 1.5 kg/mm\r\n"
        "- Slope to maximum\r\n  Values:\r\n  Slope to max.: 2 kg/mm\r\n");
    // The digits follow the decimals as written: "6.125" gives 3, "3,40" gives 2 (a comma is read
    // as a decimal too), and "2" gives 0. A "-" gives no value. A quoted caption prefixes the
    // name; of the two uncaptioned slopes the first keeps the plain name and the second gets
    // "(2)".
    const std::vector<THistoryResult> expected{
        {QStringLiteral("Max. force"), {}, QStringLiteral("kg"), 3, 6.125},
        {QStringLiteral("Deflection to max."), {}, QStringLiteral("mm"), 2, 3.4},
        {QStringLiteral("Early: Slope to max."), {}, QStringLiteral("kg/mm"), 0, std::nullopt},
        {QStringLiteral("Slope to max."), {}, QStringLiteral("kg/mm"), 1, 1.5},
        {QStringLiteral("Slope to max. (2)"), {}, QStringLiteral("kg/mm"), 0, 2.0},
    };
    EXPECT_EQ(plain, expected);
    // Neither a log that says it has no data nor one without a results section yields any value.
    EXPECT_TRUE(results("Measurement contains no data\r\n").empty());
    EXPECT_TRUE(results("Deflection [mm]; Force [kg]\n0.00; 0.000\n").empty());
}

TEST(LogTimeOfName, ReadsTheTimeStampOfTheWorkbenchsNames)
{
    EXPECT_EQ(LogTimeOfName(QStringLiteral("/x/20260930-101530-Apple.log")), QDateTime(QDate(2026, 9, 30), QTime(10, 15, 30)));
    // Month 13 makes the time stamp invalid, and a name without a stamp also gives no time; a
    // leading folder path is ignored.
    EXPECT_FALSE(LogTimeOfName(QStringLiteral("20261330-101530-Apple.log")));
    EXPECT_FALSE(LogTimeOfName(QStringLiteral("apple.log")));
}

} // namespace qlx::studio::test
