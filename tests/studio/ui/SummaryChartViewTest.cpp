#include "studio/ui/SummaryChartView.h"
#include "studio/ui/SummaryLinesLayer.h"

#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace qlx::studio::test {
namespace {

// Line k runs level at force k from 0 to 10 mm, so every line has a height
// of its own to be clicked at.
class SummaryChartViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        chart.resize(700, 500);
        chart.show();
    }
    void addLevelLines(int ACount)
    {
        for (int k = chart.LineCount() + 1; ACount > 0; ++k, --ACount) {
            IXYChartSeries& line = chart.AddLine(k, QStringLiteral("#%1").arg(k));
            line.Clear();
            for (int x = 0; x <= 10; ++x)
                line.AddXY(x, k);
        }
        chart.flush();
        QCoreApplication::processEvents();
    }
    // Where the chart draws a value, in the view's coordinates.
    QPoint onScreen(double AX, double AY)
    {
        const QPointF inChart = chart.chart()->mapToPosition(QPointF(AX, AY), chart.lines().back()->series());
        return chart.mapFromScene(chart.chart()->mapToScene(inChart));
    }

    SummaryChartView chart;
};

// Beyond the lines a legend shows readably, the older lines share one entry
// "#1 … #k" and the newest keep theirs; lines that go come back to the
// count. A stored series of thousands would otherwise lay out thousands of
// entries with every drawing.
TEST_F(SummaryChartViewTest, TheLegendSummarisesTheOlderLines)
{
    SummaryChartView& summary = chart;
    const auto shownEntries = [&] {
        QStringList entries;
        for (QLegendMarker* marker : summary.chart()->legend()->markers())
            if (marker->isVisible())
                entries += marker->label();
        return entries;
    };
    const struct {
        int lines;
        QString first; // the legend's first entry
        int entries;
    } cases[] = {{1, "#1", 1},
                 {SummaryChartView::MaxLegendLines, "#1", SummaryChartView::MaxLegendLines},
                 {SummaryChartView::MaxLegendLines + 1, "#1", SummaryChartView::MaxLegendLines + 1},
                 {SummaryChartView::MaxLegendLines + 5, "#1 … #5", SummaryChartView::MaxLegendLines + 1},
                 {SummaryChartView::MaxLegendLines + 2, "#1 … #5", SummaryChartView::MaxLegendLines - 2},
                 {3, "#1 … #3", 1},
                 {0, "", 0}};
    for (const auto& c : cases) {
        while (summary.LineCount() < c.lines)
            summary.AddLine(summary.LineCount() + 1, QStringLiteral("#%1").arg(summary.LineCount() + 1));
        while (summary.LineCount() > c.lines)
            summary.RemoveLastLine();
        QCoreApplication::processEvents(); // the legend lays out its entries
        EXPECT_EQ(summary.LineCount(), c.lines);
        EXPECT_TRUE(summary.chart()->legend()->isVisible()) << c.lines << " lines";
        const QStringList entries = shownEntries();
        EXPECT_EQ(entries.size(), c.entries) << c.lines << " lines: " << entries.join(' ').toStdString();
        EXPECT_EQ(entries.value(0), c.first) << c.lines << " lines";
    }
}

// The older lines are drawn as a picture under the chart's series; a click
// on one of them names it as a click on a series does.
TEST_F(SummaryChartViewTest, AClickOnAnOlderLineNamesIt)
{
    addLevelLines(SummaryChartView::MaxLegendLines + 4);
    ASSERT_EQ(chart.olderLines().count(), 4u);
    ASSERT_EQ(chart.lines().size(), std::size_t(SummaryChartView::MaxLegendLines));
    QSignalSpy clicked(&chart, &SummaryChartView::lineClicked);

    const struct {
        double force;
        std::optional<int> tag;
    } cases[] = {{2, 2}, {4, 4}, {1, 1}, {2.5, std::nullopt}};
    for (const auto& c : cases) {
        clicked.clear();
        QTest::mouseClick(chart.viewport(), Qt::LeftButton, {}, onScreen(5, c.force));
        if (c.tag) {
            ASSERT_EQ(clicked.size(), 1) << "force " << c.force;
            EXPECT_EQ(clicked.front().front().toInt(), *c.tag);
        } else {
            EXPECT_TRUE(clicked.isEmpty()) << "between two lines";
        }
    }
}

// The picture holds the older lines in their colours where the axes put
// them, and is drawn anew when the axes widen for a higher line.
TEST_F(SummaryChartViewTest, TheOlderLinesAreDrawnWhereTheAxesPutThem)
{
    addLevelLines(SummaryChartView::MaxLegendLines + 2);
    const QColor first = chart.olderLines().line(0).Colour;
    const auto colourAt = [&](double AX, double AY) {
        const QImage shot = chart.grab().toImage();
        return shot.pixelColor(onScreen(AX, AY));
    };
    EXPECT_EQ(colourAt(5, 1), first);

    IXYChartSeries& high = chart.AddLine(chart.LineCount() + 1, QStringLiteral("high"));
    high.AddXY(0, 0);
    high.AddXY(10, 90); // the axes widen
    chart.flush();
    QCoreApplication::processEvents();
    EXPECT_EQ(colourAt(5, 1), first) << "drawn anew for the wider axes";
}

} // namespace
} // namespace qlx::studio::test
