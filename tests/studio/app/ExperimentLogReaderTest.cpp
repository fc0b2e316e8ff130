// Experiment logs read back: what the workbench's own writer wrote comes
// back as the same points and gives the same results; broken logs are
// named with their reason and the others are read.
#include "studio/app/ExperimentLogFiles.h"
#include "studio/app/ExperimentLogReader.h"

#include "studio/model/QLXError.h"
#include "studio/model/UQLXMeasurement.h"
#include "tests/studio/app/MainFormFixture.h"
#include "tests/studio/model/ModelTestSupport.h"
#include "tests/support/QStringPrinter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qlx::studio::test {
namespace {

// A curve whose points are exactly what a log can hold: deflections of two
// and forces of three decimals, as the nearest floats.
TDataPoints LoggableCurve(int n, int seed)
{
    TDataPoints points;
    for (int i = 0; i < n; ++i) {
        // The force rises by 37 thousandths per point for two thirds of the curve, then falls
        // symmetrically. With n = 120 and seed 3, points 79, 80 and 81 get 2926, 2963 and 2926
        // thousandths.
        const int thousandths = i < 2 * n / 3 ? 37 * i + seed : 37 * (4 * n / 3 - i) + seed;
        // Deflections step by 0.1 mm, offset by seed % 7 hundredths, so each value has exactly two
        // decimals.
        points.push_back({float(i * 10 + seed % 7) / 100.0f, float(thousandths) / 1000.0f});
    }
    points.push_back({-0.25f, -1.5f}); // a stamp that moved back, the force below zero
    return points;
}

// Adds the three evaluations the test support's Evaluation gives for 'M', 'S' and 'T', so the
// protocol holds evaluation blocks as well as points.
std::unique_ptr<TQLXMeasurement> Evaluated(TDataPoints points)
{
    auto measurement = std::make_unique<TQLXMeasurement>(std::make_shared<const TDataPoints>(std::move(points)));
    for (char kind : {'M', 'S', 'T'})
        measurement->AddEvaluation(Evaluation(kind));
    return measurement;
}

// A fatal assertion in a void helper only returns from the helper; the calling test goes on after
// a failed write.
void WriteBytes(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Gives the parser's message, or "(read)" when parsing succeeds, so a table can compare reasons as
// plain strings.
QString ReasonOf(QByteArrayView content)
{
    try {
        ParseExperimentLog(content);
    } catch (const EQLXError& error) {
        return error.Message();
    }
    return QStringLiteral("(read)");
}

class ExperimentLogReaderTest : public ::testing::Test {
protected:
    // Each test gets its own temporary folder, removed with the fixture.
    QTemporaryDir folder;
};

TEST_F(ExperimentLogReaderTest, LogsOfTheWorkbenchComeBackAsTheSamePointsAndResults)
{
    // Every pairing of writing and reading locale, so reading must not depend on either locale.
    for (QLocale::Language writtenIn : {QLocale::English, QLocale::German}) {
        for (QLocale::Language readIn : {QLocale::English, QLocale::German}) {
            std::unique_ptr<TQLXMeasurement> original;
            QString fileName;
            QStringList protocol;
            {
                ScopedLocale locale(writtenIn);
                original = Evaluated(LoggableCurve(120, 3));
                protocol = original->GetProtocol();
                // The log is named and written by the same helpers the application uses.
                fileName = WriteExperimentLog(
                    ExperimentLogFileName(folder.path() + "/", QDateTime::currentDateTime(), "Apple"), protocol);
            }
            ScopedLocale locale(readIn);
            const TDataPoints points = ReadExperimentLog(fileName);
            ASSERT_EQ(points.size(), original->DataPoints().size());
            for (std::size_t i = 0; i < points.size(); ++i) {
                // Exact equality holds because every value is the nearest float to a two- or
                // three-decimal number, which survives the text round trip.
                EXPECT_EQ(points[i].Deflection, original->DataPoints()[i].Deflection) << i;
                EXPECT_EQ(points[i].Force, original->DataPoints()[i].Force) << i;
            }
            // The same results, written the same way.
            ScopedLocale writtenAgain(writtenIn);
            // Evaluating the read points again under the writing locale must reproduce the
            // protocol line for line.
            const QStringList again = Evaluated(points)->GetProtocol();
            ASSERT_EQ(again.size(), protocol.size());
            for (qsizetype line = 0; line < again.size(); ++line)
                EXPECT_EQ(again[line], protocol[line]) << "line " << line + 1;
            // Removed, so the folder holds only the next pairing's log.
            QFile::remove(fileName);
        }
    }
}

TEST_F(ExperimentLogReaderTest, WhatALogMayLookLike)
{
    // Each case holds a name, the raw bytes of a log and the points expected from them.
    const struct {
        const char* name;
        QByteArray content;
        TDataPoints points;
    } cases[] = {
        {"CR LF", "Deflection [mm]; Force [kg]\r\n0.50; 0.734\r\n1.00; 1.250\r\n\r\nEvaluation results\r\n",
         {{0.5f, 0.734f}, {1.0f, 1.25f}}},
        {"LF only, no line end at the end", "Deflection [mm]; Force [kg]\n0,50; 0,734\n\nEvaluation results",
         {{0.5f, 0.734f}}},
        {"a byte order mark", "\xEF\xBB\xBF" "Deflection [mm]; Force [kg]\r\n2; -0.5\r\n\r\nEvaluation results\r\n",
         {{2.0f, -0.5f}}},
        {"evaluation blocks are not read",
         "Deflection [mm]; Force [kg]\r\n0.50; 0.734\r\n\r\nEvaluation results\r\n- Total slope\r\n  Values:\r\n"
         "  Total slope: ??? kg/mm\r\n",
         {{0.5f, 0.734f}}},
        {"blanks around the numbers", "Deflection [mm]; Force [kg]\r\n 0.50 ;0.734\t\r\n\r\nEvaluation results\r\n",
         {{0.5f, 0.734f}}},
        {"a measurement without points", "Measurement contains no data\r\n", {}},
    };
    // The reader accepts CRLF or LF, a missing final line end, a UTF-8 byte order mark, a decimal
    // comma, integers, and blanks or tabs around the numbers. Everything after "Evaluation
    // results" is ignored, and "Measurement contains no data" on its own gives no points.
    for (const auto& c : cases) {
        try {
            const TDataPoints points = ParseExperimentLog(c.content);
            ASSERT_EQ(points.size(), c.points.size()) << c.name;
            for (std::size_t i = 0; i < points.size(); ++i) {
                EXPECT_EQ(points[i].Deflection, c.points[i].Deflection) << c.name;
                EXPECT_EQ(points[i].Force, c.points[i].Force) << c.name;
            }
        } catch (const EQLXError& error) {
            // A thrown error becomes a failure naming the case, instead of ending the loop.
            ADD_FAILURE() << c.name << ": " << error.what();
        }
    }
}

TEST_F(ExperimentLogReaderTest, ABrokenLogIsRefusedWithItsReason)
{
    const QByteArray header = "Deflection [mm]; Force [kg]\r\n";
    const QByteArray end = "\r\nEvaluation results\r\n";
    // Each case holds a name, the content and the exact reason text expected.
    const struct {
        const char* name;
        QByteArray content;
        QByteArray reason;
    } cases[] = {
        {"empty", "", "The file is empty."},
        {"another text", "Hello\r\n", "It does not begin with \"Deflection [mm]; Force [kg]\"."},
        {"a summary export", "Deflection /mm\tForce (#1) /kg\r\n0.50\t1.234\r\n",
         "It does not begin with \"Deflection [mm]; Force [kg]\"."},
        {"a word for a number", header + "0.50; 0.7\r\n1.00; abc\r\n" + end,
         "Line 3 is no data point: \"1.00; abc\"."},
        {"no separator", header + "0.50 0.734\r\n" + end, "Line 2 is no data point: \"0.50 0.734\"."},
        {"an exponent", header + "1e3; 0.5\r\n" + end, "Line 2 is no data point: \"1e3; 0.5\"."},
        {"infinity", header + "inf; 0.5\r\n" + end, "Line 2 is no data point: \"inf; 0.5\"."},
        {"a third number", header + "0.50; 0.7; 3\r\n" + end, "Line 2 is no data point: \"0.50; 0.7; 3\"."},
        {"beyond a float", header + "1" + QByteArray(40, '0') + ".0; 1\r\n" + end,
         "Line 2 is no data point: \"1" + QByteArray(39, '0') + "...\"."},
        {"control bytes are not quoted as they are", header + QByteArray("0.5\0; 1\r\n", 9) + end,
         "Line 2 is no data point: \"0.5?; 1\"."},
        {"cut short after the points", header + "0.50; 0.734\r\n1.00; 1.2",
         "The data points are not followed by an empty line and \"Evaluation results\"."},
        {"another line after the points", header + "0.50; 0.734\r\n\r\nResults\r\n",
         "The data points are not followed by an empty line and \"Evaluation results\"."},
        {"no points", header + end, "It holds no data points."},
        {"more after \"no data\"", "Measurement contains no data\r\n0.5; 1\r\n",
         "Line 2 follows \"Measurement contains no data\"."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReasonOf(c.content), QString::fromUtf8(c.reason)) << c.name;
}

TEST_F(ExperimentLogReaderTest, FilesThatAreNoLogFileAreRefused)
{
    // A folder whose name ends in ".log", so only the file-type check can refuse it.
    const QString directory = folder.filePath("x.log");
    ASSERT_TRUE(QDir().mkpath(directory));
    const QString huge = folder.filePath("huge.log");
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is one byte over MaxExperimentLogSize, made by resizing rather than by writing
        // content.
        ASSERT_TRUE(file.resize(MaxExperimentLogSize + 1));
    }
    const struct {
        QString fileName;
        const char* reason;
    } cases[] = {
        {folder.filePath("missing.log"), "It does not exist."},
        {directory, "It is not a regular file."},
        {huge, "It is larger than 16 MiB."},
    };
    // Each file is refused before parsing, by whether it exists, its type or its size.
    for (const auto& c : cases) {
        try {
            ReadExperimentLog(c.fileName);
            ADD_FAILURE() << qPrintable(c.fileName) << " was read";
        } catch (const EQLXError& error) {
            EXPECT_EQ(error.Message(), QString::fromUtf8(c.reason));
        }
    }
}

TEST_F(ExperimentLogReaderTest, ABrokenLogAmongGoodOnesIsNamedAndTheOthersAreRead)
{
    const QByteArray good = "Deflection [mm]; Force [kg]\r\n0.50; 0.734\r\n\r\nEvaluation results\r\n";
    WriteBytes(folder.filePath("20240131-142305-Apple.log"), good);
    // A log cut short after its points, which reading must name as broken.
    WriteBytes(folder.filePath("20240131-142306-Apple.log"), "Deflection [mm]; Force [kg]\r\n0.50; 0.7");
    WriteBytes(folder.filePath("20240131-142307-Apple.log"), good);
    WriteBytes(folder.filePath("notes.txt"), "not a log");
    // A hidden staging file is not listed, though its content is a good log.
    WriteBytes(folder.filePath(".20240131-142308-Apple.log.tmp"), good);
    // A folder named like a log is not listed either.
    ASSERT_TRUE(QDir().mkpath(folder.filePath("older.log")));

    // Only regular, non-hidden files ending in ".log" are listed, in name order.
    const QStringList logs = ExperimentLogsInFolder(folder.path());
    EXPECT_EQ(logs, QStringList({folder.filePath("20240131-142305-Apple.log"), folder.filePath("20240131-142306-Apple.log"),
                                 folder.filePath("20240131-142307-Apple.log")}));
    QList<int> progress;
    // The callback runs after each file with (done, total). Encoded as done * 10 + total, the list
    // 13, 23, 33 means one, two and three of three, so the broken file counts as done too.
    const std::optional<TStoredSeries> series = ReadExperimentLogs(logs, [&](int done, int total) {
        progress += done * 10 + total;
        return true;
    });
    ASSERT_TRUE(series);
    EXPECT_EQ(series->Curves.size(), 2u);
    // A failure is reported with the file name and the reason; only the two good logs become
    // curves.
    EXPECT_EQ(series->Failures, QStringList{"20240131-142306-Apple.log: The data points are not followed by an empty "
                                            "line and \"Evaluation results\"."});
    EXPECT_EQ(progress, QList<int>({13, 23, 33}));

    // A callback that returns false stops reading and gives no series; here it returns false once
    // two files are done.
    EXPECT_FALSE(ReadExperimentLogs(logs, [](int done, int) { return done < 2; })) << "stopped after the second";
}

TEST(ParseLogValue, ResultTextsOfALogAndWhatIsNoNumber)
{
    const struct {
        const char* text;
        std::optional<double> value;
        int decimals;
    } cases[] = {
        {"2.47", 2.47, 2}, {"2,47", 2.47, 2}, {"-0.50", -0.5, 2}, {"12", 12.0, 0}, {" 3.125 ", 3.125, 3},
        {"-0.00", 0.0, 2}, {"-", {}, 0},     {"", {}, 0},          {"1.2.3", {}, 0}, {"1e5", {}, 0},
        {"inf", {}, 0},    {"nan", {}, 0},   {"+1", {}, 0},        {".5", {}, 0},    {"5.", {}, 0},
        {"1 000", {}, 0},  {"2.5kg", {}, 0}, {"--1", {}, 0},       {"1-", {}, 0},    {"2·5", {}, 0},
        {"12345678901234567890123456789012345678901234567890.5", {}, 0},
    };
    // A number is digits with an optional leading minus and at most one point or comma between
    // digits; Decimals counts the digits after it, so "-0.00" is zero with 2. Blanks around the
    // number are allowed. A lone sign, a plus, a leading or trailing separator, an exponent, inf,
    // nan, grouping, a unit, and an over-long value give no number.
    for (const auto& c : cases) {
        const std::optional<TLogValue> number = ParseLogValue(QString::fromUtf8(c.text));
        ASSERT_EQ(number.has_value(), c.value.has_value()) << c.text;
        if (number) {
            EXPECT_DOUBLE_EQ(number->Number, *c.value) << c.text;
            EXPECT_EQ(number->Decimals, c.decimals) << c.text;
        }
    }
}

TEST(SortByLogFileName, OrderOfWriting)
{
    QStringList names{"/a/20240131-142305-Apple-10.log", "/a/20240131-142305-Apple-2.log",
                      "/a/20240131-142305-Apple.log",    "/b/20240131-142304-Pear.log",
                      "/a/20240201-080000-Apple.log",    "/a/20240131-142305-Apple-2.LOG"};
    // Sorting uses the file name alone, not the folder, so the earlier time in "/b" comes first. A
    // numeric suffix sorts after the plain name and by value (2 before 10), and "-2.LOG" comes
    // before "-2.log".
    SortByLogFileName(names);
    EXPECT_EQ(names, QStringList({"/b/20240131-142304-Pear.log", "/a/20240131-142305-Apple.log",
                                  "/a/20240131-142305-Apple-2.LOG", "/a/20240131-142305-Apple-2.log",
                                  "/a/20240131-142305-Apple-10.log", "/a/20240201-080000-Apple.log"}));
}

} // namespace
} // namespace qlx::studio::test
