/*
 * Defines picture, the helper that every rendering uses, and assembles the full list of pictures.
 * The list starts with six driver-control pictures drawn here, then adds those of setupRenderings,
 * dialogRenderings and executionRenderings in that order. Each drawing function builds its window
 * state and widgets locally, so pictures never share state. main walks this list, calls each
 * render function and saves the result under its file name.
 */
#include "tools/render-windows/Renderings.h"

#include "driver/ui/GraphWindow.h"
#include "driver/state/TForm2.h"
#include "driver/ui/controls/FlatButton.h"
#include "driver/ui/controls/HintBox.h"
#include "driver/ui/controls/XYGraph.h"
#include "tools/render-windows/SampleCurve.h"
#include "tools/render-windows/SetupRenderings.h"
#include "tools/render-windows/DialogRenderings.h"
#include "tools/render-windows/ExecutionRenderings.h"

#include <QApplication>
#include <QGridLayout>
#include <QMenu>
#include <QVBoxLayout>
#include <cmath>

namespace qlx::render {

QPixmap picture(QWidget& widget)
{
    // Showing first, then processing events, lets the widget receive its layout and paint events
    // before grab reads its pixels; grabbing straight after construction could picture an
    // unlaid-out widget.
    widget.show();
    QApplication::processEvents();
    return widget.grab();
}

namespace {

QPixmap graphWindow()
{
    driver::TForm2 form;
    SampleReading reading;
    // The curve is plotted into the form before GraphWindow is built on it, so the window starts
    // with a curve rather than the empty state pictured below.
    plotSampleCurve(form, reading);
    driver::GraphWindow window(form);
    return picture(window);
}

// Before the first curve: empty graph, the controls that need a curve disabled.
QPixmap emptyGraphWindow()
{
    driver::TForm2 form;
    driver::GraphWindow window(form);
    return picture(window);
}

QPixmap graphWindowMenu()
{
    driver::TForm2 form;
    SampleReading reading;
    plotSampleCurve(form, reading);
    driver::GraphWindow window(form);
    QMenu* menu = window.popupMenu();
    // The menu is sized to its items before it is pictured, since it has not been shown yet.
    menu->adjustSize();
    return picture(*menu);
}

QPixmap hintBox()
{
    driver::HintBox box;
    box.setLines({QStringLiteral("<c><b>Probe calibration</b>"),
                  QString(),
                  QStringLiteral("1. Remove everything from the probe."),
                  QStringLiteral("2. Place the <u>calibration weight</u> on the probe and press <b>Next</b>."),
                  QStringLiteral("3. Wait until the bar is full; do <i>not</i> touch the instrument."),
                  QString(),
                  QStringLiteral("Old ratio: <s>1.250</s> new ratio: <b>1.262</b>"),
                  QStringLiteral("<r><i>Step 2 of 4</i>")});
    // The box is sized to the height its eight lines need at 320 pixels wide.
    box.resize(320, box.heightForWidth(320));
    return picture(box);
}

QPixmap xyGraph()
{
    std::vector<double> x;
    std::vector<double> first;
    std::vector<double> second;
    // 201 samples with x from 0.0 to 10.0 in 0.05 steps; both series are built from the same x
    // vector, which the graph is given as a raw pointer.
    for (int k = 0; k <= 200; ++k) {
        x.push_back(k * 0.05);
        first.push_back(3.0 * std::sin(x.back() / 4.0));
        second.push_back(0.25 * x.back() + 0.4 * std::sin(2.0 * x.back()));
    }
    driver::XYGraph graph;
    graph.setAutoScale(true);
    graph.plot(x.data(), first.data(), 0, int(x.size()), QColor(0, 0, 255));
    graph.plot(x.data(), second.data(), 20, 150, QColor(0, 140, 0));
    // Index 120 falls at x = 120 · 0.05 = 6.0.
    graph.setCursorIndex(120);
    graph.resize(400, 260);
    return picture(graph);
}

QPixmap flatButtons()
{
    QWidget panel;
    // The layout and every button are parented to the stack panel, so Qt deletes them with it when
    // the function returns.
    auto* layout = new QGridLayout(&panel);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    const auto add = [&](const QString& caption, driver::FlatButton::FrameStyle style, int row, int column,
                         bool enabled = true) {
        auto* button = new driver::FlatButton(caption, &panel);
        button->setFrameStyle(style);
        button->setEnabled(enabled);
        // A fixed width makes both columns line up whatever the caption length.
        button->setFixedWidth(150);
        layout->addWidget(button, row, column, Qt::AlignTop);
    };
    using Style = driver::FlatButton::FrameStyle;
    add(QStringLiteral(" Re-load configuration  from QLX"), Style::Regular, 0, 0);
    // Drawn disabled, so the picture also shows the disabled look next to the enabled one.
    add(QStringLiteral(" Save configuration     on QLX"), Style::Regular, 0, 1, false);
    add(QStringLiteral("Verify Probe Calibration"), Style::Light, 1, 0);
    add(QStringLiteral("Close"), Style::Light, 1, 1);
    return picture(panel);
}

} // namespace

std::vector<Rendering> renderings()
{
    std::vector<Rendering> all{
        {QStringLiteral("graph-window.png"), graphWindow},
        {QStringLiteral("graph-window-empty.png"), emptyGraphWindow},
        {QStringLiteral("graph-window-menu.png"), graphWindowMenu},
        {QStringLiteral("hint-box.png"), hintBox},
        {QStringLiteral("xy-graph.png"), xyGraph},
        {QStringLiteral("flat-buttons.png"), flatButtons},
    };
    // Picture lists from the other files are moved onto the end, so the output order is this
    // file's six pictures, then setup, dialog and execution pictures.
    for (Rendering& setup : setupRenderings())
        all.push_back(std::move(setup));
    for (Rendering& dialog : dialogRenderings())
        all.push_back(std::move(dialog));
    for (Rendering& execution : executionRenderings())
        all.push_back(std::move(execution));
    return all;
}

} // namespace qlx::render
