/*
 * Tests the summary export. SummaryLines turns a series of measurements into tab-separated lines:
 * a header, then one row per point of the first measurement. Each row holds that point's
 * deflection and each measurement's force at the same index, formatted by the current locale.
 * SummaryFileName adds ".csv" to a chosen name that has no extension. WriteSummaryFile writes
 * lines ending in CRLF and replaces an existing file only once the new one is complete. Its
 * piecewise form asks a callback after each piece and stops when the callback returns false.
 */
#include "studio/app/SummaryExport.h"

#include "studio/model/QLXError.h"
#include "studio/model/UQLXMeasurement.h"
#include "tests/studio/model/ModelTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qlx::studio::test {
namespace {

// Each inner list becomes one owned measurement, in order, so the first list is measurement #1,
// whose deflections fill the first column.
TQLXMeasurementSeries SeriesOf(std::initializer_list<std::initializer_list<TDataPoint>> curves)
{
    TQLXMeasurementSeries series;
    for (const auto& curve : curves)
        series.push_back(std::make_unique<TQLXMeasurement>(Curve(curve)));
    return series;
}

TEST(SummaryExport, ForcesOfEveryMeasurementStandBesideTheFirstOnesDeflections)
{
    // In the third case the first measurement has three points, so there are three rows. The
    // second has one point, so its cells in rows two and three stay empty. The third's own
    // deflections 0.4 and 0.9 never appear: its forces 0.500 and 0.750 stand by index beside 0.50
    // and 1.00.
    const struct {
        const char* name;
        QLocale::Language language;
        TQLXMeasurementSeries series;
        QStringList lines;
    } cases[] = {
        {"two measurements of three points", QLocale::English,
         SeriesOf({{{0.5f, 1.234f}, {1.0f, 2.0f}, {1.5f, 2.5f}}, {{0.5f, 1.301f}, {1.0f, 2.1f}, {1.5f, 2.2f}}}),
         {"Deflection /mm\tForce (#1) /kg\tForce (#2) /kg", "0.50\t1.234\t1.301", "1.00\t2.000\t2.100",
          "1.50\t2.500\t2.200"}},
        {"a German decimal comma", QLocale::German, SeriesOf({{{0.5f, 1.234f}}, {{0.5f, 1.301f}}}),
         {"Deflection /mm\tForce (#1) /kg\tForce (#2) /kg", "0,50\t1,234\t1,301"}},
        {"a shorter second measurement leaves its cells empty", QLocale::English,
         SeriesOf({{{0.5f, 1.0f}, {1.0f, 2.0f}, {1.5f, 3.0f}}, {{0.5f, 1.5f}}, {{0.4f, 0.5f}, {0.9f, 0.75f}}}),
         {"Deflection /mm\tForce (#1) /kg\tForce (#2) /kg\tForce (#3) /kg", "0.50\t1.000\t1.500\t0.500",
          "1.00\t2.000\t\t0.750", "1.50\t3.000\t\t"}},
        {"a longer second measurement is cut to the first", QLocale::English,
         SeriesOf({{{0.5f, 1.0f}}, {{0.5f, 1.5f}, {1.0f, 9.0f}}}),
         {"Deflection /mm\tForce (#1) /kg\tForce (#2) /kg", "0.50\t1.000\t1.500"}},
        {"an empty first measurement gives the header only", QLocale::English, SeriesOf({{}, {{0.5f, 1.5f}}}),
         {"Deflection /mm\tForce (#1) /kg\tForce (#2) /kg"}},
        {"no measurement", QLocale::English, SeriesOf({}), {"Deflection /mm"}},
    };
    for (const auto& c : cases) {
        // The language is set before the lines are built because the separator follows it: 0.5
        // becomes "0,50" under German. Deflections get two decimals and forces three.
        ScopedLocale locale(c.language);
        EXPECT_EQ(SummaryLines(c.series), c.lines) << c.name;
    }
}

TEST(SummaryExport, FileNameWithoutExtensionGetsCsv)
{
    const struct {
        const char* chosen;
        const char* name;
    } cases[] = {
        {"/x/summary", "/x/summary.csv"}, {"/x/summary.csv", "/x/summary.csv"}, {"/x/summary.txt", "/x/summary.txt"},
        {"/x.d/summary", "/x.d/summary.csv"}, {"/x/.hidden", "/x/.hidden.csv"}, {"/x/a.b.c", "/x/a.b.c"},
    };
    // Only the file name counts, so the dot in "/x.d" is no extension. A leading-dot name such as
    // ".hidden" counts as having none and gets ".csv". "a.b.c" already has one and is kept.
    for (const auto& c : cases)
        EXPECT_EQ(SummaryFileName(QString::fromLatin1(c.chosen)), QString::fromLatin1(c.name)) << c.chosen;
}

TEST(SummaryExport, FileIsReplacedWholeOrNotAtAll)
{
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/summary.csv");
    // Writing "old" first means the second call must replace an existing file; the expected bytes
    // show no trace of it.
    WriteSummaryFile(path, {QStringLiteral("old")});
    WriteSummaryFile(path, {QStringLiteral("a\tb"), QStringLiteral("1\t2")});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("a\tb\r\n1\t2\r\n"));
    const QString missing = folder.path() + QStringLiteral("/missing/summary.csv");
    // A folder that does not exist makes the write throw EQLXError.
    EXPECT_THROW(WriteSummaryFile(missing, {QStringLiteral("x")}), EQLXError);
}

// A long summary is written a piece at a time, telling how far it got; when
// told to stop, the file stays as it was and no part of the new one is left.
TEST(SummaryExport, ALongSummaryIsWrittenInPiecesAndMayBeStopped)
{
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/summary.csv");
    WriteSummaryFile(path, {QStringLiteral("old")});
    // Each long line is 300 × 1024 = 307200 characters, so a few lines make a piece of about a
    // megabyte.
    const QString longLine(300 * 1024, u'7');
    const auto line = [&](qsizetype AIndex) { return AIndex == 0 ? QStringLiteral("head") : longLine; };

    QList<qsizetype> told;
    EXPECT_FALSE(WriteSummaryFile(path, 20, line, [&](qsizetype ADone) {
        told += ADone;
        return false;
    }));
    // The first report comes after 5 lines: "head" plus four long ones. Returning false from it
    // stops the write.
    EXPECT_EQ(told, QList<qsizetype>{5}) << "stopped after the first piece of about a megabyte";
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old\r\n"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"summary.csv"}) << "no staged file left";

    told.clear();
    EXPECT_TRUE(WriteSummaryFile(path, 20, line, [&](qsizetype ADone) {
        told += ADone;
        return true;
    }));
    EXPECT_EQ(told.back(), 20);
    EXPECT_GT(told.size(), 2);
    // The full file is "head" (4) plus CRLF (2), then 19 lines of 307200 + 2 bytes: 6 + 19 ×
    // 307202 = 5836844 bytes.
    EXPECT_EQ(QFileInfo(path).size(), 4 + 2 + 19 * (longLine.size() + 2));
}

} // namespace
} // namespace qlx::studio::test
