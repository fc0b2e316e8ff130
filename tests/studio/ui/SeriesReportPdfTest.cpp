// The series report as a reader of the file sees it: poppler's tools count
// the pages, read the text layer page by page, list embedded pictures and
// draw each page.
#include "studio/ui/SeriesReportPdf.h"

#include "studio/model/QLXError.h"
#include "studio/model/UQLXMeasurement.h"
#include "studio/model/UQLXMeasurementConfiguration.h"
#include "tests/studio/app/MainFormFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qlx::studio::test {
namespace {

// The output of one of poppler's tools (poppler-utils, installed by
// scripts/deps.sh); the test fails when the tool is missing.
QString Poppler(const QString& AProgram, const QStringList& AArguments)
{
    QProcess tool;
    tool.start(AProgram, AArguments);
    // After 60 s, or when the tool cannot start, crashes or exits with a nonzero code, the test
    // fails and an empty string is returned, so the caller's checks fail as well.
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        ADD_FAILURE() << qPrintable(AProgram) << " failed: " << qPrintable(tool.errorString())
                      << tool.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(tool.readAllStandardOutput());
}

int PageCount(const QString& AFileName)
{
    // pdfinfo prints "Pages: N"; without that line the count is 0, and the callers' page
    // assertions fail.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(Poppler("pdfinfo", {AFileName}));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// The text of one page with its layout kept, blanks squeezed to one.
QString PageText(const QString& AFileName, int APage)
{
    QString text = Poppler("pdftotext", {"-layout", "-f", QString::number(APage), "-l", QString::number(APage),
                                         AFileName, "-"});
    // Squeezing runs of blanks and tabs turns the layout's columns into single-blank separators,
    // which the expected strings rely on.
    return text.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
}

class SeriesReportPdfTest : public ::testing::Test {
protected:
    // A series whose maxima rise by 0.4 kg from fruit to fruit, seven fruits round.
    TSeriesReportContent reportOf(int fruits)
    {
        TQLXMeasurementConfiguration configuration(EvaluationConfiguration("Apple", "MST", dr01),
                                                   std::make_unique<TQLXDeviceConfiguration>());
        configuration.MeasurementEvaluation().SetComment("Cox Orange, cold store 3");
        TQLXMeasurementSeries series;
        for (int k = 0; k < fruits; ++k) {
            auto measurement =
                std::make_unique<TQLXMeasurement>(std::make_shared<const TDataPoints>(RisingCurve(30 + 3 * (k % 7))));
            for (const auto& evaluation : configuration.MeasurementEvaluation().Evaluations())
                measurement->AddEvaluation(evaluation->Clone());
            series.push_back(std::move(measurement));
        }
        // A fixed date and time keep the header text known in advance.
        return SeriesReportContent(series, configuration,
                                   {QDateTime(QDate(2024, 1, 31), QTime(14, 23, 5)),
                                    TLumoraParameters{.DeliveryCode = "D17", .TimeCode = "08:15"}, QString()});
    }
    QString write(const TSeriesReportContent& content, const QString& name = "report.pdf")
    {
        // The file goes into the fixture's temporary folder, which is removed when the fixture
        // ends.
        const QString fileName = folder.filePath(name);
        WriteSeriesReportPdf(fileName, content);
        return fileName;
    }

    // With QLX_KEEP_TEST_OUTPUT=<folder> the reports and their pictures
    // stay there for a look.
    void TearDown() override
    {
        const QString keep = qEnvironmentVariable("QLX_KEEP_TEST_OUTPUT");
        if (keep.isEmpty())
            return;
        // Each test keeps its files in a subfolder named after it.
        const QString target = keep + u'/' + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        QDir().mkpath(target);
        for (const QString& name : QDir(folder.path()).entryList(QDir::Files))
            QFile::copy(folder.filePath(name), target + u'/' + name);
    }

    // English is held for the whole fixture, so numbers use the decimal point; a test can put
    // another locale on top of it.
    ScopedLocale english{QLocale::English};
    QTemporaryDir folder;
};

TEST_F(SeriesReportPdfTest, AReportOfFiveFruitsHoldsHeaderChartResultsAndStatisticsOnOnePage)
{
    const QString fileName = write(reportOf(5));
    ASSERT_EQ(PageCount(fileName), 1);
    // The regex accepts 595 × 841 or 842 points, with or without a fraction: A4.
    EXPECT_TRUE(Poppler("pdfinfo", {fileName}).contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)")));
    // pdfimages -list prints two heading lines and then one line per picture, so at most two
    // newlines means no pictures.
    EXPECT_TRUE(Poppler("pdfimages", {"-list", fileName}).count('\n') <= 2) << "drawn as vectors, no pictures";

    const QString text = PageText(fileName, 1);
    for (const char* expected :
         {"Series report", "Date 2024-01-31 14:23:05", "Configuration Apple", "Comment Cox Orange, cold store 3",
          "Resolution 0.1 mm", "Delivery code D17", "Time code 08:15", "Fruits 5", "Deflection /mm", "Force /kg",
          "Fruit Max. force Deflection to max. Slope to max. Total slope\n [kg] [mm] [kg/mm] [kg/mm]",
          "1 4.00 10.00", "2 4.40 11.00", "5 5.60 14.00",
          "Value n Mean SD CV % Min Max",
          // 4.0, 4.4, 4.8, 5.2, 5.6: mean 4.80, SD sqrt(1.6 / 4) = 0.632, CV 13.2 %
          "Max. force [kg] 5 4.80 0.63 13.2 4.00 5.60", "Page 1 of 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();

    // Rendered at 60 dpi to page-1.png in the same folder.
    Poppler("pdftoppm", {"-r", "60", "-png", fileName, folder.filePath("page")});
    const QImage picture(folder.filePath("page-1.png"));
    ASSERT_FALSE(picture.isNull());
    // The page's aspect matches A4's 210 by 297 mm to within 0.01.
    EXPECT_NEAR(double(picture.width()) / picture.height(), 210.0 / 297.0, 0.01);
    int coloured = 0; // the chart's lines are neither black, grey nor white
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            // A saturation above 120 on a scale of 0 to 255 counts a clearly coloured pixel.
            coloured += pixel.saturation() > 120 ? 1 : 0;
        }
    EXPECT_GT(coloured, 100) << "the curves are drawn";
}

// Under German settings every number the report formats has the decimal
// comma: the header's resolution, the values and the chart's axes.
TEST_F(SeriesReportPdfTest, UnderGermanSettingsEveryNumberHasTheDecimalComma)
{
    // German holds only for this test, on top of the fixture's English.
    ScopedLocale german{QLocale::German};
    const QString text = PageText(write(reportOf(5)), 1);
    for (const char* expected : {"Resolution 0,1 mm", "1 4,00 10,00", "Max. force [kg] 5 4,80 0,63 13,2 4,00 5,60"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // No digit-dot-digit anywhere in the text.
    EXPECT_FALSE(text.contains(QRegularExpression("\\d\\.\\d"))) << text.toStdString();
    // An axis label stands on a line of its own.
    EXPECT_TRUE(text.contains(QRegularExpression("\\n ?\\d+,\\d+ ?\\n"))) << "an axis label\n" << text.toStdString();
}

TEST_F(SeriesReportPdfTest, ALongSeriesBreaksBetweenRowsAndRepeatsTheHeadingOnEveryPage)
{
    // 130 fruits need at least three pages.
    const int fruits = 130;
    const QString fileName = write(reportOf(fruits));
    const int pages = PageCount(fileName);
    ASSERT_GE(pages, 3);
    QMap<int, int> rowsSeen; // fruit -> pages its complete row is on
    bool statisticsSeen = false;
    for (int page = 1; page <= pages; ++page) {
        const QString text = PageText(fileName, page);
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %2").arg(page).arg(pages))) << page;
        // A row is a fruit number and four values with two decimals each, anchored to a whole
        // line, so a row split over two pages does not match.
        const QRegularExpression row(QStringLiteral("(?m)^ ?(\\d+) (\\d+\\.\\d\\d) (\\d+\\.\\d\\d) (\\d+\\.\\d\\d) "
                                                    "(\\d+\\.\\d\\d)$"));
        bool rowsOnPage = false;
        for (const QRegularExpressionMatch& match : row.globalMatch(text)) {
            // Counts the pages on which each fruit's row appears; a count of 1 for every fruit
            // means no row was split or repeated.
            ++rowsSeen[match.captured(1).toInt()];
            rowsOnPage = true;
        }
        if (rowsOnPage) {
            EXPECT_TRUE(text.contains("Fruit Max. force Deflection")) << "heading row repeated on page " << page;
        }
        // The statistics row with n = 130.
        statisticsSeen = statisticsSeen || text.contains("Max. force [kg] 130 ");
    }
    EXPECT_EQ(rowsSeen.size(), fruits) << "every row whole on one page";
    for (auto it = rowsSeen.begin(); it != rowsSeen.end(); ++it)
        EXPECT_EQ(it.value(), 1) << "fruit " << it.key();
    EXPECT_TRUE(statisticsSeen);
}

TEST_F(SeriesReportPdfTest, AFailedWriteLeavesTheOldFileAndNoRemains)
{
    const QString fileName = folder.filePath("report.pdf");
    {
        QFile old(fileName);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // Known old content, so it can be checked that the failed write left it untouched.
        old.write("the report of last week");
    }
    try {
        // While it lives, this caps file writes at 4096 bytes, too little for a whole report, so
        // the write fails.
        const qlx::test::FileSizeLimit full(4096);
        WriteSeriesReportPdf(fileName, reportOf(5));
        // Reached only when no exception was thrown.
        ADD_FAILURE() << "written on a full disk";
    } catch (const EQLXError& error) {
        EXPECT_TRUE(error.Message().startsWith("Cannot write file \"" + fileName + "\": ")) << error.what();
    }
    QFile old(fileName);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "the report of last week");
    // Hidden files are listed too, so no temporary file is left beside the report.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"report.pdf"});

    // A folder that does not exist also throws EQLXError.
    EXPECT_THROW(WriteSeriesReportPdf(folder.filePath("no/such/folder/report.pdf"), reportOf(1)), EQLXError);
}

TEST_F(SeriesReportPdfTest, LongTextsWrapAndManyValuesShrinkTheTableInsteadOfBeingCut)
{
    TSeriesReportContent content = reportOf(3);
    // 60 repeats of a 24-character sentence make 1440 characters, far wider than a line, followed
    // by a second line that must survive the wrap.
    content.Header[2].second = QString("A comment that goes on. ").repeated(60) + "\nThe last line of the comment.";
    // Nine extra columns are added, each with -123.45 in every row.
    for (int extra = 0; extra < 9; ++extra) {
        content.ResultHeadings += QStringLiteral("Extra value %1\n[kg]").arg(extra);
        for (QStringList& row : content.ResultRows)
            row += QStringLiteral("-123.45");
    }
    const QString fileName = write(content);
    QString text;
    for (int page = 1; page <= PageCount(fileName); ++page)
        text += PageText(fileName, page);
    EXPECT_TRUE(text.contains("The last line of the comment.")) << text.toStdString();
    // 3 rows × 9 columns = 27; a value wrapped or cut would not be counted.
    EXPECT_EQ(text.count("-123.45"), 27) << "each value whole";
}

} // namespace
} // namespace qlx::studio::test
