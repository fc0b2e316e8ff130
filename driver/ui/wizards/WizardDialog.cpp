/*
 * Implements the wizard frame. The constructor sets up a page stack and ties the driver's
 * stateChanged to refresh. Subclasses then add pages, a mass row, gauges and a cancel band.
 * refresh renders the state: it switches to the state's activePage, writes the mass value and
 * calls refreshPageControls. Every button goes through forward, which runs the state's handler,
 * refreshes, and ends the modal loop once the state has a modal result. done turns Escape and the
 * close button into CancelClick, so the state decides whether the dialog closes.
 */
#include "driver/ui/wizards/WizardDialog.h"

#include "driver/protocol/TQLX32.h"
#include "driver/state/CalibrationWizards.h"
#include "driver/ui/controls/HintBox.h"

#include <QEvent>
#include <QProgressBar>
#include <QShowEvent>
#include <QToolButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace qlx::driver {
namespace {

// The texts are child labels of the picture label, so they paint over its pixmap; the final
// stretch pushes them to the top edge.
QLabel* pictureWithLabels(WizardPicture picture, const QStringList& labels)
{
    auto* frame = new QLabel;
    frame->setPixmap(wizardPicture(picture));
    // The overlay layout takes this fixed size, so the texts wrap within the picture's width.
    frame->setFixedSize(WizardPictureWidth, WizardPictureHeight);
    auto* over = new QVBoxLayout(frame);
    over->setContentsMargins(6, 6, 6, 6);
    over->setSpacing(4);
    for (const QString& text : labels) {
        auto* label = new QLabel(text, frame);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignHCenter);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->setStyleSheet(QStringLiteral("color: #00306e; background: rgba(255,255,255,215);"
                                            "border: 1px solid #b8c4d4; padding: 2px;"));
        over->addWidget(label);
    }
    over->addStretch(1);
    return frame;
}

} // namespace

// CustomizeWindowHint with only the title and close hints leaves a title bar whose only button is
// close.
WizardDialog::WizardDialog(TQLX32& driver, WizardState& state, const QString& caption, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , driver_(driver)
    , state_(state)
{
    setWindowTitle(caption);
    setModal(true);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(10, 10, 10, 10);
    layout_->setSpacing(8);
    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    layout_->addWidget(pages_, 1);
    // refresh also runs on every driver state change, so the page, mass and gauges follow the
    // driver without a click.
    connect(&driver_, &TQLX32::stateChanged, this, &WizardDialog::refresh);
}

QVBoxLayout* WizardDialog::addPage(const PageContent& content)
{
    auto* page = new QWidget;
    // Pages are keyed by content.page. A second page with the same key replaces the map entry,
    // while both widgets stay in the stack.
    page->setObjectName(wizardPageName(content.page));
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(pictureWithLabels(content.picture, content.pictureLabels), 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    auto* hint = new HintBox;
    hint->setObjectName(wizardPageName(content.page) + QStringLiteral("Hint"));
    hint->setLines(content.instructions);
    hint->setMinimumWidth(300);
    column->addWidget(hint);
    auto* own = new QVBoxLayout;
    own->setSpacing(6);
    column->addLayout(own);
    column->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (const PageButton& b : content.buttons) {
        auto* button = new QPushButton(b.caption);
        button->setMinimumWidth(88);
        // The handler is copied into the connection because content is only borrowed for this
        // call.
        const auto click = b.click;
        connect(button, &QPushButton::clicked, this, [this, click] { forward(click); });
        buttons->addWidget(button);
    }
    column->addLayout(buttons);
    row->addLayout(column, 1);

    pages_->addWidget(page);
    pageWidgets_.insert(content.page, page);
    // Controls added to this layout sit directly under the hint box, above the stretch and the
    // buttons.
    return own;
}

// Only one mass row is tracked: another call replaces mass_ and massDisplay_. The arrows capture
// field by reference, so it must outlive the dialog.
QLabel* WizardDialog::addMassRow(QVBoxLayout* own, MassField& field)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    row->addWidget(new QLabel(QStringLiteral("Mass of the calibration weight:")));
    row->addStretch(1);
    auto* display = new QLabel;
    display->setObjectName(QStringLiteral("SpinEdit1"));
    display->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    display->setAutoFillBackground(true);
    QPalette white = display->palette();
    white.setColor(QPalette::Window, Qt::white);
    display->setPalette(white);
    display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Room for six digits plus 12 px for the sunken frame.
    display->setFixedWidth(display->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    display->setMinimumHeight(display->fontMetrics().height() + 8);
    row->addWidget(display);
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    for (const bool up : {true, false}) {
        auto* b = new QToolButton;
        b->setObjectName(up ? QStringLiteral("UpDown1Up") : QStringLiteral("UpDown1Down"));
        b->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
        b->setFixedSize(17, 12);
        // Holding an arrow repeats clicks; each one steps the field through forward, which
        // refreshes the display.
        b->setAutoRepeat(true);
        connect(b, &QToolButton::clicked, this, [this, &field, up] { forward([&field, up] { field.step(up); }); });
        arrows->addWidget(b);
    }
    row->addLayout(arrows);
    row->addWidget(new QLabel(QStringLiteral("gram")));
    own->addLayout(row);
    mass_ = &field;
    massDisplay_ = display;
    return display;
}

QProgressBar* WizardDialog::addGauge(QVBoxLayout* own, const QString& name, const QString& hint)
{
    auto* gauge = new QProgressBar;
    gauge->setObjectName(name);
    gauge->setToolTip(hint);
    gauge->setTextVisible(true);
    gauge->setFixedHeight(gauge->fontMetrics().height() + 6);
    QSizePolicy keep = gauge->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    gauge->setSizePolicy(keep);
    own->addWidget(gauge);
    return gauge;
}

// A max below min collapses the range to min..min. progress is clamped into the range, e.g. min 0,
// max 50, progress -5 shows 0.
void WizardDialog::showGauge(QProgressBar* bar, int min, int max, int progress, bool visible)
{
    bar->setRange(min, std::max(min, max));
    bar->setValue(std::clamp(progress, min, std::max(min, max)));
    bar->setVisible(visible);
}

void WizardDialog::addCancelBand(const QString& hint)
{
    auto* band = new QFrame(this);
    band->setObjectName(QStringLiteral("CancelBand"));
    band->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(6, 4, 6, 4);
    row->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), band);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    cancel->setToolTip(hint);
    cancel->setMinimumWidth(88);
    // The band's Cancel calls the state's CancelClick through forward, so a state that sets a
    // result closes the dialog at once.
    connect(cancel, &QPushButton::clicked, this, [this] { forward([this] { state_.CancelClick(); }); });
    row->addWidget(cancel);
    layout_->addWidget(band);
}

QWidget* WizardDialog::page(WizardPage page) const
{
    // Null for a key that no page was added under.
    return pageWidgets_.value(page);
}

WizardPage WizardDialog::currentPage() const
{
    // Maps the current stack widget back to its key. The state's activePage is the fallback when
    // the widget is not in the map, e.g. before any page was added.
    return pageWidgets_.key(pages_->currentWidget(), state_.activePage);
}

void WizardDialog::refresh()
{
    // If the state names a page that was never added, the stack keeps showing its current page.
    if (QWidget* shown = pageWidgets_.value(state_.activePage))
        pages_->setCurrentWidget(shown);
    // Set only after addMassRow; dialogs without a mass row skip this.
    if (mass_)
        massDisplay_->setText(QString::number(mass_->value));
    refreshPageControls();
}

void WizardDialog::forward(const std::function<void()>& handler)
{
    // The handler runs first, then refresh renders its result before finishIfClosed can end the
    // modal loop.
    handler();
    refresh();
    finishIfClosed();
}

void WizardDialog::finishIfClosed()
{
    // Acts only when the state holds a result and the dialog is visible. OK becomes Accepted and
    // any other result Rejected.
    if (state_.modalResult != ModalResult::None && isVisible())
        done(state_.modalResult == ModalResult::OK ? Accepted : Rejected);
}

// Escape and the title bar's close button are the wizard's Cancel.
void WizardDialog::done(int)
{
    // The result argument is ignored and the state's modalResult decides. With no result yet,
    // CancelClick asks the state to cancel; if it still sets none, the close request is dropped
    // and the dialog stays open.
    if (state_.modalResult == ModalResult::None)
        state_.CancelClick();
    if (state_.modalResult == ModalResult::None)
        return;
    QDialog::done(state_.modalResult == ModalResult::OK ? Accepted : Rejected);
}

void WizardDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Qt's own show calls run shown, but spontaneous show events from the window system do not;
    // both kinds refresh.
    if (!event->spontaneous())
        shown();
    refresh();
}

bool WizardDialog::event(QEvent* event)
{
    // Each activation calls the subclass hook and then refresh. The event still reaches QDialog,
    // whose result is returned.
    if (event->type() == QEvent::WindowActivate) {
        activated();
        refresh();
    }
    return QDialog::event(event);
}

} // namespace qlx::driver
