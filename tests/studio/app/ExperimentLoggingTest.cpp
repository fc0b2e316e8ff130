/*
 * Tests TExperimentLogging, which writes one log per measurement of a series and exports a summary
 * of the series. It is wired to fakes for the message presenter, folder picker, save dialog and
 * progress display, and to a manual clock. Each step pushes a measurement into the series and
 * calls LogExperiment with the settings, the optional delivery and time parameters and
 * currentLoggingDirectory, which carries the chosen folder from one call to the next. The cases
 * cover the folder for each split option, suffixes for logs within one second, the question asked
 * when a folder cannot be made, and error messages for failed writes and exports.
 */
#include "studio/app/UExperimentLogging.h"

#include "studio/app/UQLXStudioSettings.h"
#include "studio/model/UQLXMeasurement.h"
#include "studio/model/UQLXMeasurementConfiguration.h"
#include "tests/studio/app/LoggingFakes.h"
#include "tests/studio/model/ModelTestSupport.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/RecordingMessagePresenter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qlx::studio::test {
namespace {

using qlx::test::RecordingMessagePresenter;

// A missing or unreadable file gives the marker "<missing>", so a comparison fails visibly.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The expected text of the Yes/No question shown when a logging folder cannot be created; CRLF
// pairs break its lines.
QString cannotCreateQuestion(const QString& folder)
{
    return QStringLiteral("Failed to create application log folder \"%1\"!\r\n\r\nDo you want to select an alternative "
                          "logging folder? Otherwise experiment logging is not possible.")
        .arg(folder);
}

class ExperimentLoggingTest : public ::testing::Test {
protected:
    ExperimentLoggingTest()
    {
        // The logging folder lies under the temporary root and does not exist yet, so the first
        // log must create it.
        settings.SetLoggingDirectory(root.path() + QStringLiteral("/log"));
        configuration.MeasurementEvaluation().SetName(QStringLiteral("Apple"));
    }

    // Adds a measurement to the series and logs it, as each measurement does.
    void measureAndLog(std::initializer_list<TDataPoint> curve)
    {
        // The whole series goes to LogExperiment; currentLoggingDirectory is passed so the first
        // call can set it and later calls can reuse it.
        series.push_back(std::make_unique<TQLXMeasurement>(Curve(curve)));
        logging.LogExperiment(series, configuration, settings, parameters, currentLoggingDirectory);
    }

    QString logs() const { return root.path() + QStringLiteral("/log/"); }

    QTemporaryDir root;
    // English locale, so numbers are written with a decimal point, as the expected bytes assume.
    ScopedLocale english{QLocale::English};
    RecordingMessagePresenter messages;
    FakeFolderPicker folderPicker;
    FakeSaveFileDialog saveDialog;
    FakeProgress progress;
    ManualClock time;
    // Declared after the fakes and the clock it refers to, because members are built in
    // declaration order.
    TExperimentLogging logging{messages, folderPicker, saveDialog, progress, time.clock()};
    TQLXStudioSettings settings;
    TQLXMeasurementConfiguration configuration;
    TQLXMeasurementSeries series;
    // Empty by default; option 2 takes the delivery and time codes from here.
    std::optional<TLumoraParameters> parameters;
    QString currentLoggingDirectory;
};

TEST_F(ExperimentLoggingTest, SeriesLogsLandInTheFolderOfTheSplitOption)
{
    const struct {
        int option;
        std::optional<TLumoraParameters> parameters;
        const char* folder; // below the logging folder
    } cases[] = {
        {0, std::nullopt, ""},
        {1, std::nullopt, "20240131-142305/"},
        {2, TLumoraParameters{.DeliveryCode = "D17", .TimeCode = "08:15"}, "D17/0815/"},
        {2, TLumoraParameters{.DeliveryCode = "D|17", .TimeCode = "08:15"}, "D_17/0815/"},
        {2, TLumoraParameters{.DeliveryCode = "..", .TimeCode = ".."}, "_/_/"},
    };
    // Each case starts a new series with no current folder, so its first log chooses the folder
    // again.
    for (const auto& c : cases) {
        series.clear();
        currentLoggingDirectory.clear();
        // The clock is reset because each case moves it on by an hour.
        time.now = QDateTime(QDate(2024, 1, 31), QTime(14, 23, 5));
        settings.SetSplitBatchesOption(c.option);
        parameters = c.parameters;
        const QString folder = logs() + QString::fromLatin1(c.folder);

        measureAndLog({{0.5f, 0.734f}});
        EXPECT_EQ(currentLoggingDirectory, folder) << c.folder;
        // One point with no evaluations gives the header, the point with two and three decimals,
        // an empty line and "Evaluation results".
        EXPECT_EQ(contentOf(folder + QStringLiteral("20240131-142305-Apple.log")),
                  QByteArray("Deflection [mm]; Force [kg]\r\n0.50; 0.734\r\n\r\nEvaluation results\r\n"))
            << c.folder;
        // Later measurements of the series stay in the folder of the first,
        // also when a pause lets the clock run on.
        time.now = time.now.addSecs(3600);
        measureAndLog({{0.5f, 0.8f}});
        EXPECT_EQ(currentLoggingDirectory, folder) << c.folder;
        // The file name follows the clock while the folder stays the same.
        EXPECT_TRUE(QFile::exists(folder + QStringLiteral("20240131-152305-Apple.log"))) << c.folder;
    }
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(ExperimentLoggingTest, TwoLogsInOneSecondAreBothKept)
{
    // The manual clock does not move, so all three logs share one second and take the plain name,
    // "-2" and "-3".
    measureAndLog({{0.5f, 1.0f}});
    measureAndLog({{0.5f, 2.0f}});
    measureAndLog({{0.5f, 3.0f}});
    EXPECT_TRUE(contentOf(logs() + QStringLiteral("20240131-142305-Apple.log")).contains("1.000"));
    EXPECT_TRUE(contentOf(logs() + QStringLiteral("20240131-142305-Apple-2.log")).contains("2.000"));
    EXPECT_TRUE(contentOf(logs() + QStringLiteral("20240131-142305-Apple-3.log")).contains("3.000"));
}

TEST_F(ExperimentLoggingTest, FolderThatCannotBeMadeAsksForAnotherForTheRestOfTheSeries)
{
    // A file at the logging path stops the folder, and any subfolder under it, from being created.
    QFile inTheWay(root.path() + QStringLiteral("/log"));
    ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly)) << "a file where the logging folder should be";
    inTheWay.close();
    settings.SetSplitBatchesOption(1);
    const QString wanted = logs() + QStringLiteral("20240131-142305/");

    // Answering No shows the question once, opens no picker and logs nothing.
    messages.scriptAnswer(MessageAnswer::No);
    measureAndLog({{0.5f, 1.0f}});
    ASSERT_EQ(messages.count(), 1);
    const UserMessage question = messages.shown().front();
    EXPECT_EQ(question.caption, QStringLiteral("Error"));
    EXPECT_EQ(question.text, cannotCreateQuestion(wanted));
    EXPECT_EQ(question.icon, MessageIcon::Error);
    EXPECT_EQ(question.buttons, MessageButtons::YesNo);
    EXPECT_TRUE(folderPicker.requests.empty());

    // The next measurement asks again; Yes with a cancelled picker logs nothing either.
    messages.scriptAnswer(MessageAnswer::Yes);
    // Yes with no picked folder logs nothing, and the current folder stays the wanted one, so the
    // next measurement asks again.
    measureAndLog({{0.5f, 2.0f}});
    EXPECT_EQ(messages.count(), 2);
    ASSERT_EQ(folderPicker.requests.size(), 1u);
    EXPECT_EQ(folderPicker.requests[0].title, QStringLiteral("Please select an alternative logging directory"));
    EXPECT_EQ(folderPicker.requests[0].okButtonLabel, QStringLiteral("Select"));
    EXPECT_EQ(currentLoggingDirectory, wanted);

    QTemporaryDir picked;
    // The picked folder, with a trailing slash, becomes the current folder. The clock has not
    // moved, so the fourth log there takes "-2".
    folderPicker.scriptAnswer(picked.path());
    messages.scriptAnswer(MessageAnswer::Yes);
    measureAndLog({{0.5f, 3.0f}});
    EXPECT_EQ(currentLoggingDirectory, picked.path() + u'/');
    EXPECT_TRUE(contentOf(picked.path() + QStringLiteral("/20240131-142305-Apple.log")).contains("3.000"));
    measureAndLog({{0.5f, 4.0f}});
    EXPECT_EQ(messages.count(), 3) << "the picked folder serves the rest of the series without a question";
    EXPECT_TRUE(contentOf(picked.path() + QStringLiteral("/20240131-142305-Apple-2.log")).contains("4.000"));
    EXPECT_EQ(settings.LoggingDirectory(), root.path() + QStringLiteral("/log")) << "the settings stay";
}

TEST_F(ExperimentLoggingTest, LogThatCannotBeWrittenIsReportedAndTheSeriesGoesOn)
{
    QDir().mkpath(logs());
    {
        // Writes past 16 bytes fail, which every log here exceeds.
        const qlx::test::FileSizeLimit full(16); // the disk is full
        measureAndLog({{0.5f, 1.0f}});
    }
    const QString name = logs() + QStringLiteral("20240131-142305-Apple.log");
    ASSERT_EQ(messages.count(), 1);
    const UserMessage shown = messages.shown().front();
    EXPECT_EQ(shown.caption, QStringLiteral("Error"));
    // The message names the log file, then gives the write error with its reason.
    EXPECT_TRUE(shown.text.startsWith(
        QStringLiteral("Failed to write experiment log file \"%1\"! Cannot write file \"").arg(name)))
        << shown.text.toStdString();
    EXPECT_TRUE(shown.text.endsWith(QStringLiteral("File too large"))) << shown.text.toStdString();
    EXPECT_EQ(shown.icon, MessageIcon::Error);
    EXPECT_EQ(shown.buttons, MessageButtons::OK);
    // Hidden files count too, so a leftover staging file would fail this check.
    EXPECT_EQ(QDir(logs()).entryList(QDir::Files | QDir::Hidden), QStringList()) << "no file half-written";
}

TEST_F(ExperimentLoggingTest, AConfigurationNameTooLongForAFileNameIsLoggedAllTheSame)
{
    // A 250-character name must be shortened. Both logs are written within one second and both
    // keep a readable 200-character beginning.
    configuration.MeasurementEvaluation().SetName(QString(250, u'n'));
    measureAndLog({{0.5f, 1.0f}});
    measureAndLog({{0.5f, 2.0f}});
    EXPECT_EQ(messages.count(), 0);
    const QStringList written = QDir(logs()).entryList(QDir::Files);
    ASSERT_EQ(written.size(), 2);
    for (const QString& name : written) {
        EXPECT_TRUE(name.startsWith(QStringLiteral("20240131-142305-") + QString(200, u'n'))) << name.toStdString();
        EXPECT_LE(name.toUtf8().size(), 255);
    }
}

TEST_F(ExperimentLoggingTest, SummaryGoesToTheNamedFileWithCsvAdded)
{
    // German locale, so the summary is written with a decimal comma.
    ScopedLocale german(QLocale::German);
    series.push_back(std::make_unique<TQLXMeasurement>(Curve({{0.5f, 1.234f}})));
    series.push_back(std::make_unique<TQLXMeasurement>(Curve({{0.5f, 1.301f}})));
    currentLoggingDirectory = logs();

    // The save dialog has no answer yet, which acts as a cancel: the dialog is shown, and nothing
    // is written or reported.
    logging.ExportSummaryData(series, currentLoggingDirectory);
    EXPECT_EQ(saveDialog.titles, QStringList{QStringLiteral("Please provide a filename for summary export")});
    EXPECT_EQ(saveDialog.defaultFileNames, QStringList{QStringLiteral("summary.csv")});
    EXPECT_EQ(saveDialog.filters, QStringList{QStringLiteral("Textfile containing tab-separated values (*.csv)")});
    // The dialog starts in the series' current logging folder.
    EXPECT_EQ(saveDialog.startFolders, QStringList{logs()});
    EXPECT_EQ(messages.count(), 0) << "cancelled: nothing written, nothing said";

    saveDialog.answer = root.path() + QStringLiteral("/series");
    logging.ExportSummaryData(series, currentLoggingDirectory);
    // ".csv" is appended to the chosen name. The file has tab-separated columns, one force column
    // per measurement numbered from 1, one row per deflection, and CRLF line ends.
    EXPECT_EQ(contentOf(root.path() + QStringLiteral("/series.csv")),
              QByteArray("Deflection /mm\tForce (#1) /kg\tForce (#2) /kg\r\n0,50\t1,234\t1,301\r\n"));
    EXPECT_EQ(progress.steps.value(0), "Exporting summary data 0/2") << "off the window's thread, its progress shown";
    // The progress display is hidden at the end of the export.
    EXPECT_EQ(progress.steps.back(), "hidden");

    saveDialog.answer = root.path() + QStringLiteral("/missing/series.csv");
    // A missing target folder gives an error naming the path, then the write error quoting the
    // path again.
    logging.ExportSummaryData(series, currentLoggingDirectory);
    ASSERT_EQ(messages.count(), 1);
    const UserMessage shown = messages.shown().front();
    EXPECT_EQ(shown.caption, QStringLiteral("Error"));
    EXPECT_TRUE(shown.text.startsWith(
        QStringLiteral("Failed to export summary data to file %1! Cannot write file \"%1\": ").arg(*saveDialog.answer)))
        << shown.text.toStdString();
    EXPECT_EQ(shown.icon, MessageIcon::Error);
}

} // namespace
} // namespace qlx::studio::test
