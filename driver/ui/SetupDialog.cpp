/*
 * Builds the setup dialog as a mirror of the driver's SetupControls: value rows with arrow pairs,
 * shown-only rows, the scale group, a button column with device combo, gauge and memo, and a foot
 * with hint, close button and path label. Each widget is recorded next to the control it mirrors
 * in rows_, buttons_ or ver7Widgets_. Each user action goes through forward, which calls the
 * driver and then refresh, and refresh copies every recorded control into its widget. The driver's
 * stateChanged triggers refresh while the dialog is visible, and settingsReadProgress drives the
 * gauge directly. Closing is routed through the driver: done only asks, and closeApproved really
 * closes.
 */
#include "driver/ui/SetupDialog.h"

#include "driver/protocol/TQLX32.h"
#include "driver/ui/ClickableLabel.h"
#include "driver/ui/SetupStatusBar.h"
#include "driver/ui/controls/FlatButton.h"
#include "driver/ui/controls/HintBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace qlx::driver {
namespace {

using Button = TQLX32::ArrowButton;

// Every value display has this width. The weight ratio label widens it by the arrow column's 17
// px, 4 px of spacing and 40 px, so it reaches the unit column.
constexpr int DisplayWidth = 72;

// Changeable values: white, sunken, blue. Shown-only values: sunken on the
// button face. The weight ratio: white with a single border.
enum class DisplayStyle { Changeable, ShownOnly, SingleBorder };

void styleDisplay(QLabel* label, DisplayStyle style)
{
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFixedWidth(DisplayWidth);
    label->setMinimumHeight(label->fontMetrics().height() + 6);
    label->setMargin(1);
    label->setIndent(3);
    QPalette colors = label->palette();
    // A shown-only display keeps the palette background and text colour. The other two styles fill
    // white, and only changeable ones turn the text blue.
    if (style == DisplayStyle::ShownOnly) {
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    } else {
        label->setFrameStyle(style == DisplayStyle::Changeable ? QFrame::StyledPanel | QFrame::Sunken
                                                              : QFrame::Box | QFrame::Plain);
        label->setAutoFillBackground(true);
        colors.setColor(QPalette::Window, Qt::white);
        if (style == DisplayStyle::Changeable)
            colors.setColor(QPalette::WindowText, QColor(0, 0, 255));
    }
    label->setPalette(colors);
}

QString elidedPath(const QLabel* label, const QString& path, int width)
{
    // Middle elision keeps the start of the path and its file name. The width is in pixels.
    return label->fontMetrics().elidedText(path, Qt::ElideMiddle, width);
}

} // namespace

SetupDialog::SetupDialog(TQLX32& driver, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , driver_(driver)
{
    setObjectName(QStringLiteral("QLX32"));
    setWindowTitle(QStringLiteral("QLX Setup x86"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 0);
    layout->setSpacing(6);
    auto* panels = new QHBoxLayout;
    panels->setSpacing(8);
    panels->addWidget(buildSettingsPanel(), 0, Qt::AlignTop);
    panels->addWidget(buildButtonPanel());
    layout->addLayout(panels, 1);
    layout->addWidget(buildFoot());
    // The status bar is created last. refresh ends by asking it to repaint, so it picks up the
    // lamp and probe states.
    StatusBar1 = new SetupStatusBar(driver_, this);
    layout->addWidget(StatusBar1);

    // The first refresh fills in texts and visibility before the size hint is taken, and the fixed
    // size is never below 365 by 531. The scale group and the gauge keep their room while hidden,
    // so hiding them later does not shrink the layout.
    refresh();
    setFixedSize(sizeHint().expandedTo(QSize(365, 531)));
    // Every decoded message signals a change; a hidden dialog catches up when shown.
    connect(&driver_, &TQLX32::stateChanged, this, [this] {
        if (isVisible())
            refresh();
    });
    connect(&driver_, &TQLX32::settingsReadProgress, this, [this](int step, int steps) {
        // Negative step counts count as 0, and the step is clamped, so step 12 of 10 shows a full
        // bar. The next refresh resets the range and value from Controls.Gauge1, overriding this.
        Gauge1->setRange(0, std::max(0, steps));
        Gauge1->setValue(std::clamp(step, 0, std::max(0, steps)));
    });
}

// The pair is created without a parent; the caller's grid adopts it. Up is stacked above Down, and
// each auto-repeated click runs forward, so the dialog refreshes after every step.
QWidget* SetupDialog::arrowPair(const QString& name, std::function<void()> up, std::function<void()> down)
{
    auto* pair = new QWidget;
    pair->setObjectName(name);
    auto* layout = new QVBoxLayout(pair);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const auto arrow = [&](Qt::ArrowType type, const QString& suffix, std::function<void()> click) {
        auto* b = new QToolButton(pair);
        b->setObjectName(name + suffix);
        b->setArrowType(type);
        b->setFixedSize(17, 11);
        b->setAutoRepeat(true);
        connect(b, &QToolButton::clicked, this, [this, click] { forward(click); });
        layout->addWidget(b);
    };
    arrow(Qt::UpArrow, QStringLiteral("Up"), std::move(up));
    arrow(Qt::DownArrow, QStringLiteral("Down"), std::move(down));
    return pair;
}

QLabel* SetupDialog::addValueRow(QGridLayout* grid, int row, const QString& caption, const QString& name,
                                 const TextControl& text, const QString& unit, bool changeable)
{
    auto* label = new QLabel(caption);
    grid->addWidget(label, row, 0);
    // Changeable values are clickable, but a click only calls driver_.CannotEdit. The values
    // change through the arrows alone.
    QLabel* display = changeable ? new ClickableLabel([this] { forward([this] { driver_.CannotEdit(); }); }, nullptr)
                                 : new QLabel;
    display->setObjectName(name);
    styleDisplay(display, changeable ? DisplayStyle::Changeable : DisplayStyle::ShownOnly);
    grid->addWidget(display, row, 1);
    if (!unit.isEmpty())
        grid->addWidget(new QLabel(unit), row, 3);
    // Arrows and updown stay null here. addChangeableRows fills them for its own rows, and refresh
    // checks arrows before it touches updown.
    rows_.append({display, nullptr, &text, nullptr});
    return display;
}

QWidget* SetupDialog::buildSettingsPanel()
{
    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);
    // Column 2 holds the arrow pairs; its minimum width keeps the unit column aligned in rows
    // without arrows.
    grid->setColumnMinimumWidth(2, 17);

    int row = addChangeableRows(grid, 0);
    auto* rule = new QFrame;
    rule->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    grid->addWidget(rule, row++, 0, 1, 4);
    row = addShownOnlyRows(grid, row);
    grid->addWidget(buildScaleGroup(), row++, 0, 1, 4);
    return panel;
}

int SetupDialog::addChangeableRows(QGridLayout* grid, int row)
{
    struct Changeable {
        const char* caption;
        const char* display;
        TextControl SetupControls::*text;
        const char* arrows;
        UpDownControl SetupControls::*updown;
        void (TQLX32::*click)(Button);
        const char* unit;
    };
    using C = SetupControls;
    // A row added to this table needs nothing else: the display, the arrows and their enabled
    // state all reach refresh through rows_.
    const Changeable changeable[] = {
        {"Trigger threshold", "LoadThres", &C::LoadThres, "TriggerScroll", &C::TriggerScroll,
         &TQLX32::TriggerScrollClick, "gram"},
        {"Forward speed", "MaxVel", &C::MaxVel, "ForwardScroll", &C::ForwardScroll, &TQLX32::ForwardScrollClick,
         "mm/sec"},
        {"Reverse speed", "ReverseSpeed", &C::ReverseSpeed, "ReverseScroll", &C::ReverseScroll,
         &TQLX32::ReverseScrollClick, "mm/sec"},
        {"Measure speed", "LoadVelocity", &C::LoadVelocity, "MeasureSpeedScroll", &C::MeasureSpeedScroll,
         &TQLX32::MeasureSpeedScrollClick, "mm/sec"},
        {"Measure distance", "TestDistance", &C::TestDistance, "MeasureDistanceScroll", &C::MeasureDistanceScroll,
         &TQLX32::MeasureDistanceScrollClick, "mm"},
        {"Reverse Increment", "ReverseInc", &C::ReverseInc, "UpDown1", &C::UpDown1, &TQLX32::UpDown1Click, "mm"},
    };
    for (const Changeable& c : changeable) {
        // The TextControl reference comes from driver_.Controls, so rows_ holds pointers into the
        // driver's own state.
        addValueRow(grid, row, QString::fromLatin1(c.caption), QString::fromLatin1(c.display), driver_.Controls.*c.text,
                    QString::fromLatin1(c.unit), true);
        const auto click = c.click;
        // Both arrows call the same driver handler and differ only in the ArrowButton value they
        // pass.
        QWidget* arrows = arrowPair(QString::fromLatin1(c.arrows), [this, click] { (driver_.*click)(Button::Up); },
                                    [this, click] { (driver_.*click)(Button::Down); });
        grid->addWidget(arrows, row, 2);
        // last() is the row that addValueRow appended just above.
        rows_.last().arrows = arrows;
        rows_.last().updown = &(driver_.Controls.*c.updown);
        ++row;
    }
    // The reverse increment row is the Ver7Panel.
    for (int column = 0; column < 4; ++column) {
        if (QLayoutItem* item = grid->itemAtPosition(row - 1, column))
            ver7Widgets_.append(item->widget());
    }
    return row;
}

int SetupDialog::addShownOnlyRows(QGridLayout* grid, int row)
{
    struct ShownOnly {
        const char* caption;
        const char* display;
        TextControl SetupControls::*text;
        const char* unit;
    };
    const ShownOnly shownOnly[] = {
        {"Calibration Weight", "TestMass", &SetupControls::TestMass, "gram"},
        {"Max. Distance", "MaxDis", &SetupControls::MaxDis, "mm"},
        {"Max Load", "MaxLoad", &SetupControls::MaxLoad, "gram"},
        {"Step Ratio", "stepratio", &SetupControls::stepratio, ""},
        {"Firmness Ratio", "massratio", &SetupControls::massratio, ""},
        {"Frequency", "clkfrequency", &SetupControls::clkfrequency, ""},
        {"Gradient", "gradien", &SetupControls::gradien, ""},
    };
    for (const ShownOnly& s : shownOnly)
        addValueRow(grid, row++, QString::fromLatin1(s.caption), QString::fromLatin1(s.display),
                    driver_.Controls.*s.text, QString::fromLatin1(s.unit), false);
    return row;
}

QGroupBox* SetupDialog::buildScaleGroup()
{
    ScaleGroup = new QGroupBox(QStringLiteral("Scale"));
    ScaleGroup->setObjectName(QStringLiteral("ScaleGroup"));
    auto* scale = new QGridLayout(ScaleGroup);
    scale->setContentsMargins(6, 4, 6, 6);
    scale->setHorizontalSpacing(4);
    scale->setVerticalSpacing(3);
    scale->setColumnMinimumWidth(2, 17);
    scale->setColumnStretch(0, 1);
    const auto spinRow = [&](int at, const char* caption, const char* name, const TextControl& text,
                             void (TQLX32::*add)(), void (TQLX32::*sub)(), const char* unit) {
        QLabel* display = addValueRow(scale, at, QString::fromLatin1(caption), QString::fromLatin1(name), text,
                                      QString::fromLatin1(unit), false);
        // addValueRow styled the display as shown-only; this second call replaces that with a
        // plain box on white.
        styleDisplay(display, DisplayStyle::SingleBorder);
        QWidget* arrows = arrowPair(QString::fromLatin1(name) + QStringLiteral("Spin"),
                                    [this, add] { (driver_.*add)(); }, [this, sub] { (driver_.*sub)(); });
        scale->addWidget(arrows, at, 2);
    };
    spinRow(0, "Sensitivity", "Sensitivity", driver_.Controls.Sensitivity, &TQLX32::SensitivityClickAdd,
            &TQLX32::SensitivityClickSub, "");
    spinRow(1, "Reset Threshold", "ResetThreshold", driver_.Controls.ResetThreshold, &TQLX32::ResetThresholdClickAdd,
            &TQLX32::ResetThresholdClickSub, "gram");
    auto* ratioCaption = new QLabel(QStringLiteral("Weight Ratio"));
    scale->addWidget(ratioCaption, 2, 0);
    auto* ratio = new ClickableLabel([this] { forward([this] { driver_.CannotEdit(); }); }, nullptr);
    ratio->setObjectName(QStringLiteral("WeightRatio"));
    styleDisplay(ratio, DisplayStyle::SingleBorder);
    ratio->setFixedWidth(DisplayWidth + 17 + 4 + 40);
    scale->addWidget(ratio, 2, 1, 1, 3, Qt::AlignLeft);
    // The weight ratio skips addValueRow, so its row is appended by hand to be refreshed with the
    // others.
    rows_.append({ratio, nullptr, &driver_.Controls.WeightRatio, nullptr});

    // The group keeps its room while hidden, so that nothing moves when a
    // scale model appears.
    QSizePolicy keep = ScaleGroup->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    ScaleGroup->setSizePolicy(keep);
    return ScaleGroup;
}

FlatButton* SetupDialog::button(const QString& name, const TextControl& state, std::function<void()> click)
{
    // The caption is taken from state.text once. refresh only updates enabled and visible, so
    // later text changes do not reach the button.
    auto* b = new FlatButton(state.text);
    b->setObjectName(name);
    b->setFrameStyle(FlatButton::FrameStyle::Regular);
    b->setWordWrap(true);
    connect(b, &QAbstractButton::clicked, this, [this, click] { forward(click); });
    buttons_.insert(b, &state);
    return b;
}

QWidget* SetupDialog::buildButtonPanel()
{
    auto* panel = new QWidget(this);
    const int widest = fontMetrics().horizontalAdvance(QStringLiteral("Verify Probe Calibration"));
    // The column is at least 150 px wide, or the longest caption's width plus 30 px if that is
    // wider.
    panel->setFixedWidth(std::max(150, widest + 30));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    TQLX32& d = driver_;
    layout->addWidget(button(QStringLiteral("TransparentButton2"), d.Controls.TransparentButton2,
                             [&d] { d.TransparentButton2Click(); }));
    layout->addWidget(button(QStringLiteral("TransparentButton3"), d.Controls.TransparentButton3,
                             [&d] { d.TransparentButton3Click(); }));
    layout->addSpacing(6);
    layout->addWidget(button(QStringLiteral("TransparentButton5"), d.Controls.TransparentButton5,
                             [&d] { d.TransparentButton5Click(); }));
    layout->addWidget(button(QStringLiteral("TransparentButton1"), d.Controls.TransparentButton1,
                             [&d] { d.TransparentButton1Click(); }));
    layout->addWidget(button(QStringLiteral("TransparentButton6"), d.Controls.TransparentButton6,
                             [&d] { d.TransparentButton6Click(); }));
    layout->addWidget(button(QStringLiteral("TransparentButton7"), d.Controls.TransparentButton7,
                             [&d] { d.TransparentButton7Click(); }));
    layout->addSpacing(6);
    layout->addWidget(button(QStringLiteral("ShutDown"), d.Controls.ShutDown, [&d] { d.ShutDownClick(); }));
    layout->addSpacing(8);

    // Like the buttons, Label5 gets its text only here; refresh only updates whether it is
    // enabled.
    Label5 = new QLabel(d.Controls.Label5.text);
    Label5->setObjectName(QStringLiteral("Label5"));
    layout->addWidget(Label5);
    ComboBoxDeviceName = new QComboBox;
    ComboBoxDeviceName->setObjectName(QStringLiteral("ComboBoxDeviceName"));
    ComboBoxDeviceName->setMinimumContentsLength(8);
    // activated fires only on a user's choice, not on the setCurrentIndex calls in refresh. The
    // index is stored before the handler runs, so ComboBoxDeviceNameChange sees the new choice.
    connect(ComboBoxDeviceName, &QComboBox::activated, this, [this](int index) {
        forward([this, index] {
            driver_.Controls.ComboBoxDeviceName.itemIndex = index;
            driver_.ComboBoxDeviceNameChange();
        });
    });
    layout->addWidget(ComboBoxDeviceName);
    Label5->setBuddy(ComboBoxDeviceName);

    Gauge1 = new QProgressBar;
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setTextVisible(false);
    Gauge1->setFixedHeight(12);
    QSizePolicy keep = Gauge1->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    Gauge1->setSizePolicy(keep);
    layout->addWidget(Gauge1);

    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setMinimumHeight(Memo1->fontMetrics().lineSpacing() * 4 + 12);
    Memo1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored); // fills what the settings leave
    layout->addWidget(Memo1, 1);
    return panel;
}

QWidget* SetupDialog::buildFoot()
{
    auto* foot = new QWidget(this);
    auto* layout = new QGridLayout(foot);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(8);
    layout->setVerticalSpacing(4);
    layout->setColumnStretch(0, 1);

    // The three lines are one sentence: the box wraps them as one paragraph,
    // so that the bold "Save configuration on QLX" spans its line break.
    auto* hint = new HintBox;
    hint->setObjectName(QStringLiteral("HintBox1"));
    QString sentence;
    // The lines are joined with no separator, so any spacing between them has to be inside the
    // lines themselves.
    for (const char* line : HintLines)
        sentence += QString::fromUtf8(line);
    hint->setLines({sentence});
    layout->addWidget(hint, 0, 0);

    FlatButton* close = button(QStringLiteral("TransparentButton4"), driver_.Controls.TransparentButton4,
                               [this] { driver_.TransparentButton4Click(); });
    QFont bold = close->font();
    bold.setBold(true);
    close->setFont(bold);
    close->setWordWrap(false);
    close->setFixedWidth(100);
    layout->addWidget(close, 0, 1, Qt::AlignVCenter);

    Label3 = new QLabel;
    Label3->setObjectName(QStringLiteral("Label3"));
    layout->addWidget(Label3, 1, 0, 1, 2);
    return foot;
}

void SetupDialog::forward(const std::function<void()>& handler)
{
    // After each user action the dialog shows the driver's state, whether or not the driver emits
    // stateChanged.
    handler();
    refresh();
}

void SetupDialog::refresh()
{
    for (const Row& row : rows_) {
        row.display->setText(row.text->text);
        if (row.arrows)
            row.arrows->setEnabled(row.updown->enabled);
    }
    // The reverse increment row is the Ver7Panel: disabled as a whole until
    // a newer instrument is found, its arrows then by their own state.
    for (QWidget* w : ver7Widgets_) {
        w->setVisible(driver_.Controls.Ver7Panel.visible);
        // This loop runs after the rows_ loop on purpose. When the panel is enabled, every widget
        // except the one named UpDown1 is enabled, and the arrow pair keeps the state the rows_
        // loop just gave it.
        if (!driver_.Controls.Ver7Panel.enabled)
            w->setEnabled(false);
        else if (w->objectName() != QLatin1String("UpDown1"))
            w->setEnabled(true);
    }
    ScaleGroup->setVisible(driver_.Controls.ScaleGroup.visible);
    ScaleGroup->setEnabled(driver_.Controls.ScaleGroup.enabled);

    for (auto it = buttons_.cbegin(); it != buttons_.cend(); ++it) {
        it.key()->setEnabled(it.value()->enabled);
        it.key()->setVisible(it.value()->visible);
    }

    Label5->setEnabled(driver_.Controls.Label5.enabled);
    {
        // The blocker stops the combo's signals while it is rebuilt and re-indexed.
        const QSignalBlocker block(ComboBoxDeviceName);
        const ComboBoxControl& combo = driver_.Controls.ComboBoxDeviceName;
        QStringList shown;
        for (int i = 0; i < ComboBoxDeviceName->count(); ++i)
            shown.append(ComboBoxDeviceName->itemText(i));
        // Items are rebuilt only when the list differs item by item, so a refresh with the same
        // list leaves the combo as it is.
        if (shown != combo.items) {
            ComboBoxDeviceName->clear();
            ComboBoxDeviceName->addItems(combo.items);
        }
        ComboBoxDeviceName->setCurrentIndex(combo.itemIndex);
        ComboBoxDeviceName->setEnabled(combo.enabled);
    }

    const GaugeControl& gauge = driver_.Controls.Gauge1;
    // Taking the max guards against a maximum below the minimum: min 0 and max -5 give the range
    // 0..0 and value 0.
    Gauge1->setRange(gauge.minValue, std::max(gauge.minValue, gauge.maxValue));
    Gauge1->setValue(std::clamp(gauge.progress, gauge.minValue, std::max(gauge.minValue, gauge.maxValue)));
    Gauge1->setVisible(gauge.visible);

    const QString memo = driver_.Controls.Memo1.lines.join(u'\n');
    // Comparing first avoids setPlainText, which would reset the memo's scroll position and
    // selection on every refresh.
    if (Memo1->toPlainText() != memo)
        Memo1->setPlainText(memo);

    const QString path = driver_.Controls.Label3.text;
    Label3->setToolTip(path);
    // The tooltip holds the full path. The label elides it to the dialog width minus 20 px, but
    // never below 100 px.
    Label3->setText(elidedPath(Label3, path, std::max(100, width() - 20)));
    StatusBar1->update();
}

void SetupDialog::showEvent(QShowEvent* event)
{
    // stateChanged is ignored while the dialog is hidden, so this refresh brings it up to date
    // before the first paint.
    refresh();
    QDialog::showEvent(event);
}

void SetupDialog::done(int result)
{
    // Escape, the title bar's close button, accept and reject all end here. The first pass only
    // asks the driver.
    if (!closing_) {
        driver_.TransparentButton4Click(); // asks; closeApproved() follows when it may close
        return;
    }
    // Resetting the flag first means the next close of a reopened dialog asks again.
    closing_ = false;
    QDialog::done(result);
}

void SetupDialog::closeApproved()
{
    closing_ = true;
    // The driver's close handling runs before the dialog finishes, and done then passes the
    // now-set flag.
    driver_.FormClose();
    done(QDialog::Accepted);
}

} // namespace qlx::driver
