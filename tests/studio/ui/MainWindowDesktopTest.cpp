// The main window as a desktop program: text from every source, buttons that
// stay where they are, whole lines, keys, help and About, the remembered
// placement, the summary's colours and its highlighted curve, and numbers in
// the user's locale.
#include "studio/app/MainWindowPlacement.h"
#include "studio/ui/CategoryPanel.h"
#include "studio/ui/CurveColours.h"
#include "studio/ui/HelpWindow.h"
#include "studio/ui/MeasurementChartView.h"
#include "studio/ui/QtChartSeries.h"
#include "studio/ui/SummaryChartView.h"
#include "studio/ui/WholeLinesTextView.h"
#include "tests/studio/ui/FocusShown.h"
#include "tests/studio/ui/MainWindowFixture.h"

#include <QAccessible>
#include <QAbstractTextDocumentLayout>
#include <QAccessibleEditableTextInterface>
#include <QDialog>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>

namespace qlx::studio::test {
namespace {

// As a screen reader or desktop automation changes a field: through the
// accessibility interface, which sets the text whole.
QAccessibleEditableTextInterface* EditableText(QWidget* AWidget)
{
    // Either step can give null, when no accessible interface is found or it has no editable-text
    // interface. Callers check the result.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(AWidget);
    return accessible ? accessible->editableTextInterface() : nullptr;
}

// The texts the chart's axes show.
QStringList AxisLabels(QGraphicsView& AChart)
{
    // Collects every visible text item in the chart's scene; the test takes these as the axis tick
    // labels.
    QStringList labels;
    for (QGraphicsItem* item : AChart.scene()->items())
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible())
            labels << text->toPlainText();
    return labels;
}

TEST_F(MainWindowTest, TextSetThroughTheAccessibilityInterfaceReachesTheForm)
{
    auto* field = child<QLineEdit>("EdtFruitsToMeasure");
    QAccessibleEditableTextInterface* editable = EditableText(field);
    ASSERT_NE(editable, nullptr);
    // The focus is moved to a button, so every change below reaches the field while it is not
    // being edited.
    child<QPushButton>("BitBtnOneMeasurement")->setFocus(); // the field is not being edited
    // The cases run in order, each on the text the one before left. "12", then "5" inserted at 2
    // gives "125", then the first digit deleted gives "25". Emptying the field gives 1 fruit, and
    // the field shows "1". Then "x7" and "-3" over that "1" are both refused, leaving 1.
    const struct {
        const char* name;
        std::function<void()> change;
        std::optional<int> value;
        QString shown;
    } cases[] = {
        {"replaced", [&] { editable->replaceText(0, int(field->text().size()), "12"); }, 12, "12"},
        {"a digit inserted", [&] { editable->insertText(2, "5"); }, 125, "125"},
        {"a digit deleted", [&] { editable->deleteText(0, 1); }, 25, "25"},
        {"emptied: one fruit", [&] { editable->deleteText(0, int(field->text().size())); }, 1, "1"},
        {"not a number: refused", [&] { editable->replaceText(0, 1, "x7"); }, 1, "1"},
        {"a sign: refused", [&] { editable->replaceText(0, 1, "-3"); }, 1, "1"},
    };
    for (const auto& c : cases) {
        c.change();
        // Lets any queued update from the field reach the form before the value is compared.
        QCoreApplication::processEvents();
        EXPECT_EQ(window->form().EdtFruitsToMeasure.Value, c.value) << c.name;
        EXPECT_EQ(field->text(), c.shown) << c.name;
    }
    // The keyboard still works as before, and the form's number counts.
    field->setFocus();
    // The keyboard path: everything selected, "3" typed and Return pressed to commit, so the
    // form's value and the field agree.
    field->selectAll();
    QTest::keyClicks(field, "3");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(window->form().EdtFruitsToMeasure.Value, 3);
    EXPECT_EQ(field->text(), "3");
}

TEST_F(MainWindowTest, LumoraKeepsTheOtherButtonsInPlaceAndEveryTransferIsConfirmed)
{
    // Two measured fruits, so the second one is the one selected for sending.
    measure(2);
    const char* steady[] = {"BitBtnOneMeasurement", "BitBtnAllMeasurements", "BitBtnClearMeasurements"};
    QList<QRect> before;
    for (const char* name : steady)
        before << QRect(child(name)->mapTo(window.get(), QPoint()), child(name)->size());
    auto* lumora = child<QPushButton>("BitBtnTransmitToLumora");
    // The send button stays hidden until the form learns that the exchange endpoint is alive.
    EXPECT_FALSE(lumora->isVisible());

    // The endpoint's arrival is passed to the form through the window's handle, as the other form
    // calls in these tests are.
    window->handle([this] { window->form().StudioEndpointLumoraIsAlive("/run/lumora"); });
    QCoreApplication::processEvents();
    ASSERT_TRUE(lumora->isVisible());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(QRect(child(steady[i])->mapTo(window.get(), QPoint()), child(steady[i])->size()), before[i])
            << steady[i];

    auto* note = child<QLabel>("StatusBarNote");
    QTest::mouseClick(lumora, Qt::LeftButton);
    EXPECT_EQ(note->text(), "Fruit 2 sent to Lumora");
    // The second send fails. The OK answer is scripted for the message the failure is expected to
    // show.
    exchange.transmitSucceeds = false;
    messages.scriptAnswer(MessageAnswer::OK);
    QTest::mouseClick(lumora, Qt::LeftButton);
    EXPECT_EQ(note->text(), "Fruit 2 not sent to Lumora");
    // Both clicks reached the exchange, the failed one included, and the status note reported each
    // outcome.
    EXPECT_EQ(exchange.transmitted.size(), 2u);
}

// The evaluation pane scrolls to its last line, and that line shows whole
// at every window size.
TEST_F(MainWindowTest, TheResultsPaneShowsItsLastLineWhole)
{
    measure(1);
    auto* pane = child<WholeLinesTextView>("RichEdtMeasurementParameters");
    // Three window sizes, down to one smaller than the default layout.
    for (const QSize size : {QSize(1366, 738), QSize(1024, 738), QSize(900, 600)}) {
        window->resize(size);
        QCoreApplication::processEvents();
        // Scrolled to the bottom, as after new results are added.
        pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->maximum());
        const QTextBlock last = pane->document()->lastBlock();
        const QRectF block = pane->document()->documentLayout()->blockBoundingRect(last);
        const QTextLine line = last.layout()->lineAt(last.layout()->lineCount() - 1);
        // The last line's bottom in viewport coordinates: the block's top plus the line's bottom
        // within the block, minus the scroll offset.
        const double bottom = block.top() + line.rect().bottom() - pane->verticalScrollBar()->value();
        EXPECT_LE(bottom, pane->viewport()->height()) << size.width() << "x" << size.height();
        // Each rectangle cutLines reports must end above the last line's top, so the last line is
        // never among them.
        for (const QRect& cut : pane->cutLines())
            EXPECT_LT(cut.bottom(), int(block.top() + line.rect().top()) - pane->verticalScrollBar()->value())
                << "the last line is not blanked";
    }
}

TEST_F(MainWindowTest, UnderAModalDialogTheButtonsShowDisabled)
{
    measure(1);
    const char* buttons[] = {"BitBtnOneMeasurement", "BitBtnAllMeasurements", "BitBtnClearMeasurements",
                             "BitBtnExportSummaryData"};
    QStringList enabledUnder;
    QDialog dialog(window.get());
    // A zero-delay timer runs inside the dialog's own exec loop, once the dialog is modal. It
    // reads the buttons' state there, then rejects the dialog to end exec.
    QTimer::singleShot(0, &dialog, [&] {
        for (const char* name : buttons)
            if (child(name)->isEnabled())
                enabledUnder << name;
        dialog.reject();
    });
    dialog.exec();
    EXPECT_EQ(enabledUnder, QStringList());
    // Gives the buttons the chance to be enabled again once the modal dialog is gone.
    QCoreApplication::processEvents();
    for (const char* name : buttons)
        EXPECT_TRUE(child(name)->isEnabled()) << name << " again after the dialog";
}

TEST_F(MainWindowTest, KeysPressTheFocusedButtonAndTheMainActions)
{
    // Key events reach shortcuts only in the active window.
    QApplication::setActiveWindow(window.get());
    // The fake dialog hands out this curve as the next measurement.
    dialogs.measurements.push_back(RisingCurve(40));
    auto* one = child<QPushButton>("BitBtnOneMeasurement");
    one->setFocus();
    QTest::keyClick(one, Qt::Key_Return); // pressed as a click looks, a moment later
    // The Return press takes effect a moment later, so the count is polled for up to 2 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->form().MeasurementSeries().size() == 1u; }, 2000))
        << "Enter on the focused button";

    dialogs.measurements.push_back(RisingCurve(50));
    // F5 is handled at once, so the second measurement is checked without waiting.
    QTest::keyClick(window.get(), Qt::Key_F5);
    EXPECT_EQ(window->form().MeasurementSeries().size(), 2u) << "F5: one measurement";
}

TEST_F(MainWindowTest, EveryButtonShowsTheKeyboardFocus)
{
    measure(1); // every panel's buttons enabled and shown
    EXPECT_EQ(ButtonsNotShowingTheirFocus(*window), QStringList());
}

TEST_F(MainWindowTest, F1OpensTheHelpWithTheKeysAndItsAboutTellsTheVersions)
{
    // The About box is expected to repeat this text, in particular the driver library's line.
    window->setAboutText("QLXStudio 11.8.18.0\nDriver library libqlx_dll.so 1.4.2");
    QApplication::setActiveWindow(window.get());
    QTest::keyClick(window.get(), Qt::Key_F1);
    // The help window is created as a child of the main window, so findChild finds it.
    HelpWindow* help = window->findChild<HelpWindow*>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    // The help page is built from the window's own shortcut list; each key checked here must
    // appear in it.
    const QString html = HelpWindow::HelpHtml(window->shortcuts());
    for (const char* key : {"F1", "F5", "F6", "Ctrl+E", "Ctrl+P", "Ctrl+O", "Ctrl+,", "Ctrl+Q"})
        EXPECT_TRUE(html.contains(key)) << key;

    QPushButton* about = nullptr;
    // The About button is found by its text, since it has no object name to look for.
    for (QPushButton* button : help->findChildren<QPushButton*>())
        if (button->text().startsWith("About"))
            about = button;
    ASSERT_NE(about, nullptr);
    // Answers the About message so it does not block, and the message is recorded.
    messages.scriptAnswer(MessageAnswer::OK);
    QTest::mouseClick(about, Qt::LeftButton);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.shown()[0].caption, "About QLXStudio");
    EXPECT_TRUE(messages.shown()[0].text.contains("libqlx_dll.so 1.4.2"));
    help->close();
}

// Kept at closing and restored at the next start: the place, the size and
// the panels the user closed.
TEST_F(MainWindowTest, ThePlacementAndTheClosedPanelsComeBackAtTheNextStart)
{
    const QString settings = window->form().SettingsFilename();
    // A size the test screen holds, other than the window's own.
    const QRect desktop = window->screen()->availableGeometry();
    // Slightly larger than the window's minimum, so the restored size cannot be mistaken for a
    // default.
    const QSize remembered = window->minimumSize() + QSize(6, 4);
    // The remembered rectangle starts 3 by 2 pixels in from the screen's corner, so the screen
    // must hold it with room to spare.
    ASSERT_TRUE(desktop.width() >= remembered.width() + 10 && desktop.height() >= remembered.height() + 10)
        << desktop.width() << "x" << desktop.height();
    // Closing the window writes its own placement. Writing the file after that makes the values
    // below the ones the next start reads.
    TearDown(); // the window keeps its own placement at closing
    WriteMainWindowPlacement(settings, {QRect(desktop.topLeft() + QPoint(3, 2), remembered), false, true, false});
    // A new window is built and reads the placement at its start.
    SetUp();
    EXPECT_EQ(window->size(), remembered);
    EXPECT_FALSE(window->panel(TCategoryPanel::DeviceControl).isCollapsed());
    EXPECT_TRUE(window->panel(TCategoryPanel::Configuration).isCollapsed());

    // A new size and the Configuration panel opened again, both of which the close must write
    // back.
    window->resize(remembered + QSize(2, 2));
    clickCaptionBar(TCategoryPanel::Configuration); // opened again
    QCoreApplication::processEvents();
    window->close();
    // The file is read back directly, without a new window.
    const std::optional<TMainWindowPlacement> kept = ReadMainWindowPlacement(settings);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->NormalGeometry.size(), remembered + QSize(2, 2));
    EXPECT_TRUE(kept->ConfigurationOpen);
}

TEST(CurveColoursTest, TwentyFruitsNeverShareAColour)
{
    QSet<QRgb> colours;
    for (int fruit = 1; fruit <= DistinctCurveColours; ++fruit)
        colours.insert(CurveColour(fruit).rgb());
    EXPECT_EQ(colours.size(), 20);
    EXPECT_EQ(CurveColour(21), CurveColour(1)) << "from the 21st on they repeat";
}

// Picked in the chart, in the legend or with the arrows: the curve is drawn
// thicker over all others in its own colour, its legend entry bold.
TEST_F(MainWindowTest, TheSelectedFruitsCurveIsHighlighted)
{
    measure(3);
    SummaryChartView& summary = window->summaryChart();
    // Checks that the highlight is an extra series copying the fruit's line: last in the chart's
    // list, so drawn over the others, with a wider pen of the same colour and the same points, and
    // the line's legend markers bold. It returns whether the summary names that fruit as selected.
    // Lines are indexed from 0 and fruits from 1.
    auto highlighted = [&](int fruit) {
        QLineSeries* top = summary.highlight();
        const QList<QAbstractSeries*> all = summary.chart()->series();
        QLineSeries* line = summary.lines()[std::size_t(fruit - 1)]->series();
        EXPECT_EQ(all.constLast(), top) << "on top";
        EXPECT_GT(top->pen().width(), line->pen().width()) << "thicker";
        EXPECT_EQ(top->pen().color(), line->pen().color());
        EXPECT_EQ(top->points(), line->points());
        for (QLegendMarker* marker : summary.chart()->legend()->markers(line))
            EXPECT_TRUE(marker->font().bold());
        return summary.selectedLine() == fruit;
    };
    EXPECT_TRUE(highlighted(3)) << "the last measured";
    // The Previous arrow moves the selection from fruit 3 to fruit 2.
    QTest::mouseClick(child<QToolButton>("UpDownMeasurementSelectionPrevious"), Qt::LeftButton);
    EXPECT_TRUE(highlighted(2)) << "the arrow";
    // The legend and chart click handlers are called on the form directly, with the fruit number;
    // the returned selection must follow each call.
    window->handle([this] { window->form().ChartSummaryClickLegend(1); });
    EXPECT_TRUE(highlighted(1)) << "the legend";
    window->handle([this] { window->form().ChartSummaryClickSeries(3); });
    EXPECT_TRUE(highlighted(3)) << "the chart";
}

class GermanMainWindowTest : public MainWindowTest {
protected:
    // A member is constructed before SetUp runs, so the window built there already sees the German
    // locale.
    ScopedLocale german{QLocale::German}; // before the window is made
};

TEST_F(GermanMainWindowTest, TheChartAxesUseTheDecimalComma)
{
    // Small enough for ticks with decimals: 0.1 kg at most over 3.5 mm.
    dialogs.measurements.push_back(RisingCurve(8, 0.1f));
    QTest::mouseClick(child<QPushButton>("BitBtnOneMeasurement"), Qt::LeftButton);
    // The charts are flushed so their axes are built before the labels are read.
    window->measurementChart().flush();
    window->summaryChart().flush();
    QCoreApplication::processEvents();
    for (QGraphicsView* chart : {static_cast<QGraphicsView*>(&window->measurementChart()),
                                 static_cast<QGraphicsView*>(&window->summaryChart())}) {
        const QStringList labels = AxisLabels(*chart);
        // At least one label must have a decimal comma, such as "0,05".
        EXPECT_TRUE(labels.filter(QRegularExpression("^\\d+,\\d+$")).size() > 0) << labels.join(" | ").toStdString();
        // No label may show a period between digits.
        EXPECT_EQ(labels.filter(QRegularExpression("\\d\\.\\d")), QStringList()) << chart->objectName().toStdString();
    }
}

} // namespace
} // namespace qlx::studio::test
