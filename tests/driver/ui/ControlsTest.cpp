/*
 * Paints the custom controls HintBox, XYGraph and FlatButton offscreen and checks their content,
 * sizing, limits and clicks, plus the helper that breaks a caption evenly over two lines.
 * colourCount grabs a widget into an image and counts its distinct pixel colours, which tells a
 * painted widget from a blank one.
 */
#include "driver/ui/controls/FlatButton.h"
#include "driver/ui/controls/HintBox.h"
#include "driver/ui/controls/XYGraph.h"

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

namespace qlx::test {
namespace {

using driver::FlatButton;
using driver::HintBox;
using driver::XYGraph;

// How many different colours a widget's picture has: an empty or unpainted
// widget has one.
int colourCount(QWidget& widget)
{
    const QImage image = widget.grab().toImage();
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

TEST(DialogControls, RenderTheirContent)
{
    HintBox hint;
    hint.setText(QStringLiteral("<c><b>Probe calibration</b>\nPlace the <u>calibration weight</u> on the probe."));
    hint.resize(hint.sizeHint());

    const double x[] = {0.0, 1.0, 2.0, 3.0};
    const double y[] = {0.0, 2.0, 1.5, 3.0};
    XYGraph graph;
    graph.plot(x, y, 0, 4, Qt::blue);
    graph.setCursorIndex(2);
    graph.resize(300, 200);

    FlatButton light(QStringLiteral(" Save configuration     on QLX"));
    light.setFrameStyle(FlatButton::FrameStyle::Light);
    light.resize(light.sizeHint());

    for (QWidget* widget : std::initializer_list<QWidget*>{&hint, &graph, &light}) {
        SCOPED_TRACE(widget->metaObject()->className());
        EXPECT_FALSE(widget->size().isEmpty());
        // More than two colours rules out a blank widget, which has one, and a plain fill with a
        // single border colour.
        EXPECT_GT(colourCount(*widget), 2);
    }
}

TEST(HintBox, GrowsWithItsLinesAtAGivenWidth)
{
    HintBox box;
    box.setText(QStringLiteral("one line"));
    const int oneLine = box.heightForWidth(200);
    box.setText(QStringLiteral("one line\n<b>two</b>\n<r>three"));
    EXPECT_GT(box.heightForWidth(200), oneLine);
    // Three newline-separated parts make three lines, and more lines need more height at the same
    // width.
    EXPECT_EQ(box.lines().size(), 3);
}

TEST(XYGraph, FixedOrAutomaticLimits)
{
    const double x[] = {-1.0, 4.0, 9.0};
    const double y[] = {0.5, 7.0, 2.0};
    XYGraph graph;
    // With fixed limits, points outside them such as x = -1 and 9 do not widen the range.
    graph.setLimits({0.0, 5.0, 0.0, 5.0});
    graph.plot(x, y, 0, 3);
    EXPECT_EQ(graph.limits().xMax, 5.0);

    // Fitted to the points and rounded out to whole ticks.
    graph.setAutoScale(true);
    const XYGraph::Limits fitted = graph.limits();
    // The points span x -1 … 9 and y 0.5 … 7, each end moved outwards to the values checked here.
    EXPECT_EQ(fitted.xMin, -2.0);
    EXPECT_EQ(fitted.xMax, 10.0);
    EXPECT_EQ(fitted.yMin, 0.0);
    EXPECT_EQ(fitted.yMax, 8.0);

    // A point range: only points 1 and 2.
    graph.clearPlots();
    // The arguments are first index and count, so only x 4 and 9 with y 7 and 2 set the automatic
    // limits.
    graph.plot(x, y, 1, 2);
    EXPECT_EQ(graph.limits().xMin, 4.0);
    EXPECT_EQ(graph.limits().yMax, 7.0);
    // Index 0 drops the only plot; index 5 is out of range and leaves the count at 0.
    graph.removePlot(0);
    graph.removePlot(5);
    EXPECT_EQ(graph.plotCount(), 0);
}

TEST(FlatButton, ClicksWhenEnabledOnly)
{
    FlatButton button(QStringLiteral("Close"));
    button.resize(button.sizeHint());
    QSignalSpy clicked(&button, &FlatButton::clicked);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    button.setEnabled(false);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
}

TEST(FlatButton, LongCaptionsWrap)
{
    FlatButton button(QStringLiteral("Verify Probe Calibration and keep the result"));
    const int oneLine = button.fontMetrics().height();
    // At 90 pixels the long caption wraps past two lines; without word wrap its size hint stays
    // under two lines plus 10 pixels.
    EXPECT_GT(button.heightForWidth(90), 2 * oneLine);
    button.setWordWrap(false);
    EXPECT_LT(button.sizeHint().height(), 2 * oneLine + 10);
}

TEST(FlatButton, TwoLineCaptionsBreakEvenly)
{
    const QFontMetrics metrics(QApplication::font());
    const QString caption = QStringLiteral("Save configuration on QLX");
    // This width would fit "Save configuration on" on one line, yet the even break moves "on" to
    // the second line so the halves come closer in length.
    const int twoLines = metrics.horizontalAdvance(QStringLiteral("Save configuration on")) + 2;
    EXPECT_EQ(driver::evenTwoLineCaption(caption, metrics, twoLines), QStringLiteral("Save configuration\non QLX"));
    // Fits on one line; or does not fit on two (left to the word wrap).
    EXPECT_EQ(driver::evenTwoLineCaption(caption, metrics, metrics.horizontalAdvance(caption) + 2), caption);
    // A width of just "on" holds neither half, so the caption comes back unchanged.
    EXPECT_EQ(driver::evenTwoLineCaption(caption, metrics, metrics.horizontalAdvance(QStringLiteral("on"))), caption);
}

} // namespace
} // namespace qlx::test
