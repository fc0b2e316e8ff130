// The report's dialog and failure message, and the opening of a stored
// series from real log files: the dialogs asked, the progress shown, and the
// one message about the logs that could not be read.
#include "studio/app/SeriesFiles.h"

#include "studio/app/IProgressDisplay.h"
#include "studio/model/QLXError.h"
#include "tests/studio/app/LoggingFakes.h"
#include "tests/support/RecordingMessagePresenter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace qlx::studio::test {
namespace {

// If a failure is set, it throws before reporting any progress. Otherwise it reports pages 0 to 3
// of 3, and it records the file name and the first header value only if no progress call returned
// false.
class FakeReportWriter final : public ISeriesReportWriter {
public:
    // Tells the progress of three pages.
    bool WriteSeriesReport(const QString& AFileName, const TSeriesReportContent& AContent,
                           const TReportProgress& AProgress) override
    {
        if (failure)
            throw EQLXError(*failure);
        // Starting at 0 makes the first call 0/3 and the last one 3/3, four calls in all.
        for (int page = 0; page <= 3; ++page)
            if (!AProgress(page, 3))
                return false;
        // The first header row is the date line built by reportMadeAt, so the test can check when
        // the report content was made.
        written.push_back({AFileName, AContent.Header.at(0).second});
        return true;
    }
    std::optional<QString> failure;
    std::vector<std::pair<QString, QString>> written; // file name, date line
};

class SeriesFilesTest : public ::testing::Test {
protected:
    // The ASSERT can only end this helper early, not the calling test.
    void writeLog(const QString& name, const QByteArray& content)
    {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QStringList texts() const
    {
        QStringList result;
        for (const UserMessage& message : messages->shown())
            result += message.text;
        return result;
    }
    // A smallest readable log: the heading line, one data point at 0.50 mm with the given force,
    // and an evaluation results section. Curves[i][0].Force reads that force back.
    static QByteArray log(const char* force)
    {
        return QByteArray("Deflection [mm]; Force [kg]\r\n0.50; ") + force + "\r\n\r\nEvaluation results\r\n";
    }

    QTemporaryDir folder;
    qlx::test::ScopedRecordingPresenter messages;
    FakeFolderPicker folderPicker;
    FakeOpenFilesDialog openDialog;
    FakeSaveFileDialog saveDialog;
    FakeReportWriter writer;
    FakeProgress progress;
    ManualClock clock;
    // Members are initialised in declaration order, so every fake exists before files is built
    // from them.
    TSeriesFiles files{{*messages, folderPicker, openDialog, saveDialog, writer, progress, clock.clock()}};
    // Content whose only header row is the creation time, written as HH:mm:ss.
    TSeriesReportContent reportMadeAt(const QDateTime& createdAt)
    {
        TSeriesReportContent content;
        content.Header.emplace_back("Date", createdAt.toString("HH:mm:ss"));
        return content;
    }
};

TEST_F(SeriesFilesTest, TheReportIsWrittenWhereTheUserSaysWithTheTimeItWasMade)
{
    const auto make = [this](const QDateTime& createdAt) { return reportMadeAt(createdAt); };
    // The save dialog's default answer cancels, so nothing is written; only the dialog's title,
    // default name, filter and start folder are checked.
    files.ReportSeries(make, "/logs/series/");
    EXPECT_TRUE(writer.written.empty()) << "cancelled";
    EXPECT_EQ(saveDialog.titles, QStringList{"Please provide a filename for the series report"});
    EXPECT_EQ(saveDialog.defaultFileNames, QStringList{"report.pdf"});
    EXPECT_EQ(saveDialog.filters, QStringList{"PDF document (*.pdf)"});
    EXPECT_EQ(saveDialog.startFolders, QStringList{"/logs/series/"});

    saveDialog.answer = folder.filePath("apples");
    clock.now = clock.now.addSecs(60);
    files.ReportSeries(make, {});
    ASSERT_EQ(writer.written.size(), 1u);
    // The answer had no extension, so ".pdf" is appended to it.
    EXPECT_EQ(writer.written[0], std::make_pair(folder.filePath("apples.pdf"), QString("14:24:05")));
    // The last two steps are the final page and then the hidden progress.
    EXPECT_EQ(progress.steps.mid(progress.steps.size() - 2), QStringList({"Writing the series report 3/3", "hidden"}));

    progress.stopAfter = 0; // "Cancel": nothing written, nothing said
    files.ReportSeries(make, {});
    EXPECT_EQ(writer.written.size(), 1u);
    EXPECT_TRUE(texts().isEmpty());
    // Restores a stop point that is never reached, so later calls run to the end.
    progress.stopAfter = 1 << 30;

    writer.failure = "Cannot write file \"x\": No space left on device";
    files.ReportSeries(make, {});
    EXPECT_EQ(texts(), QStringList{"Failed to write series report to file " + folder.filePath("apples.pdf")
                                   + "! Cannot write file \"x\": No space left on device"});
    // Index 0, because the cancelled call before this one added no message.
    EXPECT_EQ(messages->shown()[0].icon, MessageIcon::Error);
}

TEST_F(SeriesFilesTest, AFolderIsReadInFileNameOrderAndABrokenLogIsNamedOnce)
{
    // The names are written out of order. The expected order puts the plain 142305 log before its
    // "-2" sibling, and both before 142307.
    writeLog("20240131-142307-Apple.log", log("3.000"));
    writeLog("20240131-142305-Apple.log", log("1.000"));
    // The only broken log: its data value is "x", so it is named in the warning by its line, and
    // the other logs still load.
    writeLog("20240131-142306-Apple.log", "Deflection [mm]; Force [kg]\r\n0.50; x\r\n");
    writeLog("20240131-142305-Apple-2.log", log("2.000"));
    folderPicker.scriptAnswer(folder.path());
    const std::optional<TOpenedSeries> series = files.OpenSeriesFolder("/lab/logs");

    ASSERT_EQ(folderPicker.requests.size(), 1u);
    EXPECT_EQ(folderPicker.requests[0].title, "Please select a folder of experiment logs");
    EXPECT_EQ(folderPicker.requests[0].startFolder, "/lab/logs");
    ASSERT_TRUE(series);
    ASSERT_EQ(series->Curves.size(), 3u);
    EXPECT_EQ(series->Curves[0][0].Force, 1.0f);
    EXPECT_EQ(series->Curves[1][0].Force, 2.0f) << "the second log of that second";
    EXPECT_EQ(series->Curves[2][0].Force, 3.0f);
    EXPECT_EQ(series->Source, folder.path());
    EXPECT_EQ(series->Folder, folder.path());
    // A warning with one block per broken log and a count of the 3 logs that loaded.
    EXPECT_EQ(texts(), QStringList{"The following experiment logs could not be read:\r\n\r\n"
                                   "20240131-142306-Apple.log: Line 2 is no data point: \"0.50; x\".\r\n\r\n"
                                   "The other 3 logs were loaded."});
    EXPECT_EQ(messages->shown()[0].icon, MessageIcon::Warning);
    // Progress counts all four logs, the broken one included, from 0/4 to 4/4, and then hides.
    ASSERT_GE(progress.steps.size(), 3);
    EXPECT_EQ(progress.steps.front(), "Reading experiment logs 0/4");
    EXPECT_EQ(progress.steps.mid(progress.steps.size() - 2), QStringList({"Reading experiment logs 4/4", "hidden"}));
}

// The logs are read on a thread of their own: the calling thread keeps
// showing the progress, and "Cancel" reaches the reading between two logs.
TEST_F(SeriesFilesTest, ReadingRunsBesideTheWindowAndStopsWhenTheUserCancels)
{
    // 400 logs, so that a cancel has many gaps between logs in which to take effect.
    for (int i = 0; i < 400; ++i)
        writeLog(QStringLiteral("%1.log").arg(i, 4, 10, QChar(u'0')), log("1.000"));
    std::vector<Qt::HANDLE> progressThreads;
    // Records the thread of every ShowProgress call and asks to go on only for the first call,
    // where done is 0.
    class ThreadRecordingProgress final : public IProgressDisplay {
    public:
        explicit ThreadRecordingProgress(std::vector<Qt::HANDLE>& threads) : threads_(threads) {}
        bool ShowProgress(const QString&, int done, int) override
        {
            threads_.push_back(QThread::currentThreadId());
            lastDone = done;
            return done == 0; // cancelled as soon as the reading has begun
        }
        void HideProgress() override {}
        int lastDone = -1;

    private:
        std::vector<Qt::HANDLE>& threads_;
    } cancelling(progressThreads);
    // A second TSeriesFiles whose only difference is the cancelling progress display.
    TSeriesFiles reading{{*messages, folderPicker, openDialog, saveDialog, writer, cancelling, clock.clock()}};
    folderPicker.scriptAnswer(folder.path());
    EXPECT_FALSE(reading.OpenSeriesFolder({})) << "the user cancelled";
    EXPECT_TRUE(texts().isEmpty());
    ASSERT_FALSE(progressThreads.empty());
    // Every progress call must come on the test's own thread, even though the logs are read on
    // another one.
    for (Qt::HANDLE thread : progressThreads)
        EXPECT_EQ(thread, QThread::currentThreadId()) << "progress is shown on the calling thread";
}

TEST_F(SeriesFilesTest, TakingTheCurvesShowsProgressAndStopsWhenTheUserCancels)
{
    std::vector<TDataPoints> curves(5, TDataPoints{{0.5f, 1.0f}});
    int taken = 0;
    // Each of the five curves goes to the callback; progress runs from 0/5 to 5/5 and then hides.
    EXPECT_TRUE(files.TakeSeries(curves, [&](TDataPoints) { ++taken; }));
    EXPECT_EQ(taken, 5);
    EXPECT_EQ(progress.steps.front(), "Evaluating and drawing the series 0/5");
    EXPECT_EQ(progress.steps.mid(progress.steps.size() - 2),
              QStringList({"Evaluating and drawing the series 5/5", "hidden"}));

    progress.stopAfter = 0;
    taken = 0;
    // Cancelled at the first step: the call returns false and still hides the progress.
    EXPECT_FALSE(files.TakeSeries(curves, [&](TDataPoints) { ++taken; }));
    EXPECT_EQ(progress.steps.back(), "hidden");
}

TEST_F(SeriesFilesTest, ChosenFilesAreSortedAndNamedInTheSource)
{
    writeLog("b.log", log("2.000"));
    writeLog("a.txt", log("1.000"));
    openDialog.answer = QStringList{folder.filePath("b.log"), folder.filePath("a.txt")};
    const std::optional<TOpenedSeries> series = files.OpenSeriesFiles("/lab/logs");
    EXPECT_EQ(openDialog.asked, QStringList({"Please select the experiment logs of a series",
                                             "Experiment logs (*.log);;All files (*)", "/lab/logs"}));
    ASSERT_TRUE(series);
    ASSERT_EQ(series->Curves.size(), 2u);
    EXPECT_EQ(series->Curves[0][0].Force, 1.0f) << "a.txt before b.log";
    EXPECT_EQ(series->Source, "2 chosen logs in " + folder.path());
    EXPECT_TRUE(texts().isEmpty());
}

TEST_F(SeriesFilesTest, NothingToReadGivesNoSeries)
{
    // The fakes' default answers cancel both dialogs, and nothing is said.
    EXPECT_FALSE(files.OpenSeriesFolder({})) << "cancelled";
    EXPECT_FALSE(files.OpenSeriesFiles({})) << "cancelled";
    EXPECT_TRUE(texts().isEmpty());

    // An empty folder gives a message that names the folder.
    folderPicker.scriptAnswer(folder.path());
    EXPECT_FALSE(files.OpenSeriesFolder({}));
    EXPECT_EQ(texts().value(0), "The folder \"" + folder.path() + "\" holds no experiment logs (*.log).");

    messages->clear();
    // MaxNamedLogFailures + 2 bad logs. The message names only the first MaxNamedLogFailures of
    // them: a heading, an empty line, one line per named log, and a last line for the 2 more,
    // which gives 2 + MaxNamedLogFailures + 1 lines.
    for (int i = 0; i < MaxNamedLogFailures + 2; ++i)
        writeLog(QStringLiteral("bad-%1.log").arg(i, 2, 10, QChar(u'0')), "Hello\r\n");
    folderPicker.scriptAnswer(folder.path());
    EXPECT_FALSE(files.OpenSeriesFolder({}));
    ASSERT_EQ(messages->count(), 1);
    const QStringList lines = texts()[0].split("\r\n");
    EXPECT_EQ(lines[0], "No experiment log could be read:");
    EXPECT_EQ(lines[2], "bad-00.log: It does not begin with \"Deflection [mm]; Force [kg]\".");
    EXPECT_EQ(lines.size(), 2 + MaxNamedLogFailures + 1);
    EXPECT_EQ(lines.back(), "... and 2 more");

    messages->clear();
    // The user stops partway through the reading: no series, no message, and the progress is
    // hidden.
    progress.stopAfter = 3;
    folderPicker.scriptAnswer(folder.path());
    EXPECT_FALSE(files.OpenSeriesFolder({})) << "stopped by the user";
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_EQ(progress.steps.back(), "hidden");
}

} // namespace
} // namespace qlx::studio::test
