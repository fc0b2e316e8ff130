/*
 * A fixed-size dialog that mirrors a TMeasurementEvaluationConfigurationForm. Each control writes
 * into the form's fields and calls its handler through forward(). forward then runs refresh() to
 * copy the form's whole state back into the controls, and closes the dialog once the form has set
 * a ModalResult. refresh writes texts and lists under signal blockers, and only when they differ,
 * so copying state back neither runs handlers again nor disturbs the editing that is under way.
 * FocusExit objects report focus loss in the name and comment fields while no result is set.
 * done() sends every other close through the form's cancel handler.
 */
#include "studio/ui/MeasurementEvaluationConfigurationDialog.h"

#include "studio/app/UMeasurementEvaluationConfigurationForm.h"
#include "studio/ui/DialogBands.h"
#include "studio/ui/FocusExit.h"
#include "studio/ui/FocusedButtonKeys.h"
#include "studio/ui/SwitchButton.h"

#include <QButtonGroup>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qlx::studio {
namespace {

// The buddy lets the label's mnemonic focus its control. The label has no parent until a layout
// places it.
QLabel* caption(const QString& AName, const QString& AText, QWidget* ABuddy)
{
    auto* label = new QLabel(AText);
    label->setObjectName(AName);
    label->setBuddy(ABuddy);
    return label;
}

// Rebuilds the entries only when they changed: a click on an entry must not
// lose its item while the list is still handling the click.
void fillList(QListWidget* AList, const TListBoxControl& AState)
{
    // Rebuilding and setting the row would otherwise fire currentRowChanged, which writes
    // ItemIndex back into the form and, for the added list, runs its click handler.
    const QSignalBlocker blocker(AList);
    QStringList shown;
    for (int row = 0; row < AList->count(); ++row)
        shown << AList->item(row)->text();
    if (shown != AState.Items) {
        AList->clear();
        AList->addItems(AState.Items);
    }
    // Only set when it differs; an ItemIndex of -1 leaves no row current.
    if (AList->currentRow() != AState.ItemIndex)
        AList->setCurrentRow(AState.ItemIndex);
}

// Calibri with 16-pixel characters, or Carlito, its metric twin. Where
// neither is installed the desktop's font stays: a wider face at 16 pixels
// would not fit the evaluation captions into the lists.
QFont EditorFont(QFont ADesktopFont)
{
    const QStringList installed = QFontDatabase::families();
    // The first installed family wins. The 16-pixel size is set only when one of them is found, so
    // the desktop font keeps its own size otherwise.
    for (const QString& family : {QStringLiteral("Calibri"), QStringLiteral("Carlito")}) {
        if (installed.contains(family)) {
            ADesktopFont.setFamily(family);
            ADesktopFont.setPixelSize(16);
            break;
        }
    }
    return ADesktopFont;
}

} // namespace

MeasurementEvaluationConfigurationDialog::MeasurementEvaluationConfigurationDialog(
    TMeasurementEvaluationConfigurationForm& AForm, QWidget* AOwner)
    : QDialog(AOwner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , FForm(AForm)
{
    setObjectName(QStringLiteral("MeasurementEvaluationConfigurationForm"));
    // Set on the dialog so that every child control inherits it.
    setFont(EditorFont(font()));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(TitleBand(QStringLiteral("PnlTitle"), QStringLiteral("LblTitle"),
                                QStringLiteral("MEASUREMENT EVALUATION CONFIGURATION"), 41));
    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 10, 12, 10);
    body->setSpacing(10);
    body->addWidget(buildSettings());
    body->addWidget(buildEvaluationLists(), 1);
    body->addWidget(buildParameterList(), 1);
    layout->addLayout(body, 1);
    layout->addWidget(buildButtons());
    // The layout has to fit ClientWidth by ClientHeight, because the dialog cannot be resized.
    setFixedSize(ClientWidth, ClientHeight);
    FocusedButtonKeys::Install(this);

    // When the form refuses a name, selectRefusedName puts the focus and selection back on the
    // name field.
    connect(&FForm, &TMeasurementEvaluationConfigurationForm::ConfigurationNameRefused, this,
            &MeasurementEvaluationConfigurationDialog::selectRefusedName);
    // The controls show the form's state before the dialog is first shown.
    refresh();
}

// The controls lose the focus while the window is taken apart; by then
// nothing may reach the logic.
MeasurementEvaluationConfigurationDialog::~MeasurementEvaluationConfigurationDialog()
{
    // This runs in the destructor body, before QWidget's destructor deletes the child controls, so
    // no FocusExit outlives this dialog.
    qDeleteAll(FFocusExits);
}

QWidget* MeasurementEvaluationConfigurationDialog::buildSettings()
{
    auto* panel = new QWidget;
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    EdtConfigurationName = new QLineEdit;
    EdtConfigurationName->setObjectName(QStringLiteral("EdtConfigurationName"));
    // Whatever changed the text: the keyboard, or a screen reader or
    // automation through the accessibility interface (which sets it whole).
    connect(EdtConfigurationName, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The text reaches the form before its handler runs. The refresh after it then finds equal
        // text and leaves the field and its cursor alone.
        FForm.EdtConfigurationName.Text = text;
        forward([this] { FForm.EdtConfigurationNameChange(); });
    });
    FFocusExits << new FocusExit(EdtConfigurationName, [this] {
        // Focus loss after a result is set, such as while the dialog closes after Cancel, does not
        // reach the form's exit check.
        if (FForm.ModalResult == TModalResult::None)
            forward([this] { FForm.EdtConfigurationNameExit(); });
    });
    MemoComment = new QPlainTextEdit;
    MemoComment->setObjectName(QStringLiteral("MemoComment"));
    MemoComment->setTabChangesFocus(true);
    MemoComment->setFixedHeight(64);
    connect(MemoComment, &QPlainTextEdit::textChanged, this,
            [this] { FForm.MemoComment.Lines = MemoComment->toPlainText().split(u'\n'); });
    FFocusExits << new FocusExit(MemoComment, [this] {
        if (FForm.ModalResult == TModalResult::None)
            forward([this] { FForm.MemoCommentExit(); });
    });
    texts->addWidget(caption(QStringLiteral("LblConfigurationName"), QStringLiteral("Configuration name"),
                             EdtConfigurationName));
    texts->addWidget(EdtConfigurationName);
    texts->addSpacing(6);
    texts->addWidget(caption(QStringLiteral("LblComment"), QStringLiteral("Comment"), MemoComment));
    texts->addWidget(MemoComment);
    layout->addLayout(texts, 1);

    auto* resolution = new QVBoxLayout;
    resolution->setSpacing(2);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    auto* group = new QButtonGroup(panel);
    for (QPushButton* button :
         {resolutionButton(QStringLiteral("SpeedBtnDisplacementResolution05"), QStringLiteral("0.5"),
                           FForm.SpeedBtnDisplacementResolution05),
          resolutionButton(QStringLiteral("SpeedBtnDisplacementResolution01"), QStringLiteral("0.1"),
                           FForm.SpeedBtnDisplacementResolution01),
          resolutionButton(QStringLiteral("SpeedBtnDisplacementResolution001"), QStringLiteral("0.01"),
                           FForm.SpeedBtnDisplacementResolution001)}) {
        group->addButton(button);
        buttons->addWidget(button);
    }
    // The caption's buddy is the first resolution button, so the resolutionButton calls above must
    // run first to fill FResolutionButtons.
    resolution->addWidget(caption(QStringLiteral("LblDisplacementResolution"), QStringLiteral("Resolution [mm]"),
                                  FResolutionButtons.first().first));
    resolution->addLayout(buttons);
    resolution->addStretch(1);
    layout->addLayout(resolution);
    return panel;
}

QPushButton* MeasurementEvaluationConfigurationDialog::resolutionButton(const QString& AName, const QString& ACaption,
                                                                         TSpeedButtonControl& AState)
{
    // A 56 by 44 switch with no tooltip text.
    QPushButton* button = SwitchButton(AName, ACaption, {}, {56, 44});
    connect(button, &QPushButton::clicked, this,
            [this, &AState] { forward([this, &AState] { FForm.SpeedBtnDisplacementResolutionClick(AState); }); });
    // Pairs the button with its form state, which refresh renders through RenderSwitches.
    FResolutionButtons.append({button, &AState});
    return button;
}

QWidget* MeasurementEvaluationConfigurationDialog::buildEvaluationLists()
{
    auto* panel = new QWidget;
    auto* layout = new QGridLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(2);

    ListBoxAvailableEvaluations = new QListWidget;
    ListBoxAvailableEvaluations->setObjectName(QStringLiteral("ListBoxAvailableEvaluations"));
    connect(ListBoxAvailableEvaluations, &QListWidget::currentRowChanged, this,
            [this](int row) { FForm.ListBoxAvailableEvaluations.ItemIndex = row; });
    ListBoxAddedEvaluations = new QListWidget;
    ListBoxAddedEvaluations->setObjectName(QStringLiteral("ListBoxAddedEvaluations"));
    connect(ListBoxAddedEvaluations, &QListWidget::currentRowChanged, this, [this](int row) {
        FForm.ListBoxAddedEvaluations.ItemIndex = row;
        // Goes through forward, so refresh redraws the parameter table for the newly chosen added
        // evaluation.
        forward([this] { FForm.ListBoxAddedEvaluationsClick(); });
    });

    auto* moves = new QVBoxLayout;
    moves->setSpacing(8);
    moves->addStretch(1);
    // std::invoke rather than (FForm.*handler)(): GCC 12's vptr check of
    // that form reads a stale stack address under the sanitizers.
    const auto move = [this, moves](const QString& name, const QString& text,
                                    void (TMeasurementEvaluationConfigurationForm::*handler)()) {
        auto* button = new QPushButton(text);
        button->setObjectName(name);
        button->setAutoDefault(false);
        button->setFixedSize(40, 32);
        // Each move button calls its own form member function on FForm through forward.
        connect(button, &QPushButton::clicked, this, [this, handler] { forward([this, handler] { std::invoke(handler, FForm); }); });
        moves->addWidget(button);
    };
    move(QStringLiteral("BitBtnAddEvaluation"), QStringLiteral("+"),
         &TMeasurementEvaluationConfigurationForm::BitBtnAddEvaluationClick);
    move(QStringLiteral("BitBtnRemoveEvaluation"), QStringLiteral("-"),
         &TMeasurementEvaluationConfigurationForm::BitBtnRemoveEvaluationClick);
    moves->addStretch(1);

    layout->addWidget(caption(QStringLiteral("LblAvailableEvaluations"), QStringLiteral("Available evaluations"),
                              ListBoxAvailableEvaluations),
                      0, 0);
    layout->addWidget(caption(QStringLiteral("LblAddedEvaluations"), QStringLiteral("Added evaluations"),
                              ListBoxAddedEvaluations),
                      0, 2);
    layout->addWidget(ListBoxAvailableEvaluations, 1, 0);
    layout->addLayout(moves, 1, 1);
    layout->addWidget(ListBoxAddedEvaluations, 1, 2);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(2, 1);
    return panel;
}

QWidget* MeasurementEvaluationConfigurationDialog::buildParameterList()
{
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    ListViewEvaluationParameterInformation = new QTreeWidget;
    ListViewEvaluationParameterInformation->setObjectName(QStringLiteral("ListViewEvaluationParameterInformation"));
    ListViewEvaluationParameterInformation->setRootIsDecorated(false);
    ListViewEvaluationParameterInformation->setHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("Value"), QStringLiteral("Unit"), QStringLiteral("Description")});
    QHeaderView* header = ListViewEvaluationParameterInformation->header();
    header->setSectionsClickable(false);
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    int column = 0;
    // Fixed widths of 150, 65, 65 and 215 pixels, 495 in all; the last column does not stretch to
    // fill the view.
    for (int width : {150, 65, 65, 215})
        ListViewEvaluationParameterInformation->setColumnWidth(column++, width);
    layout->addWidget(caption(QStringLiteral("LblEvaluationParameterInformation"),
                              QStringLiteral("Evaluation parameter information"), ListViewEvaluationParameterInformation));
    layout->addWidget(ListViewEvaluationParameterInformation, 1);
    return panel;
}

QWidget* MeasurementEvaluationConfigurationDialog::buildButtons()
{
    // The button band is 82 pixels high, in the dialog's button colour.
    QWidget* band = ColouredBand(QStringLiteral("PnlButtons"), ButtonBandColour, 82);
    auto* layout = new QHBoxLayout(band);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(12);
    layout->addStretch(1);
    const auto button = [&](const QString& name, const QString& text, const QString& hint, QStyle::StandardPixmap glyph) {
        auto* b = new QPushButton(style()->standardIcon(glyph), text);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setFixedSize(120, 44);
        // A click leaves the focus where it is: Save checks the name itself,
        // and Cancel must not first complain about a name it throws away.
        b->setFocusPolicy(Qt::TabFocus);
        layout->addWidget(b);
        return b;
    };
    BitBtnSaveConfiguration = button(QStringLiteral("BitBtnSaveConfiguration"), QStringLiteral("Save"),
                                     QStringLiteral("Save measurement configuration"), QStyle::SP_DialogSaveButton);
    // As the default button, Save is the one pressed by Enter.
    BitBtnSaveConfiguration->setDefault(true);
    connect(BitBtnSaveConfiguration, &QPushButton::clicked, this,
            [this] { forward([this] { FForm.BitBtnSaveConfigurationClick(); }); });
    QPushButton* cancel = button(QStringLiteral("BitBtnCancel"), QStringLiteral("Cancel"),
                                 QStringLiteral("Ignore changes"), QStyle::SP_DialogCancelButton);
    // Cancel does not become the default while it has the focus.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, [this] { forward([this] { FForm.BitBtnCancelClick(); }); });
    return band;
}

void MeasurementEvaluationConfigurationDialog::forward(const std::function<void()>& AHandler)
{
    // Runs the handler, then refresh, then closes once a result is set: Save gives Accepted and
    // any other result gives Rejected. QDialog::done is called directly, bypassing this class's
    // done.
    AHandler();
    refresh();
    if (FForm.ModalResult != TModalResult::None)
        QDialog::done(FForm.ModalResult == TModalResult::Save ? QDialog::Accepted : QDialog::Rejected);
}

void MeasurementEvaluationConfigurationDialog::refresh()
{
    setWindowTitle(FForm.Caption());
    // Compared first and written under a blocker, so refresh neither fires textChanged nor resets
    // the cursor on each keystroke.
    if (EdtConfigurationName->text() != FForm.EdtConfigurationName.Text) {
        const QSignalBlocker blocker(EdtConfigurationName);
        EdtConfigurationName->setText(FForm.EdtConfigurationName.Text);
    }
    EdtConfigurationName->setEnabled(FForm.EdtConfigurationName.Enabled);
    const QString comment = FForm.MemoComment.Lines.join(u'\n');
    if (MemoComment->toPlainText() != comment) {
        const QSignalBlocker blocker(MemoComment);
        MemoComment->setPlainText(comment);
    }
    RenderSwitches(FResolutionButtons);
    fillList(ListBoxAvailableEvaluations, FForm.ListBoxAvailableEvaluations);
    fillList(ListBoxAddedEvaluations, FForm.ListBoxAddedEvaluations);
    // The parameter table is rebuilt from Rows on every refresh.
    ListViewEvaluationParameterInformation->clear();
    for (const QStringList& row : FForm.ListViewEvaluationParameterInformation.Rows)
        ListViewEvaluationParameterInformation->addTopLevelItem(new QTreeWidgetItem(row));
    BitBtnSaveConfiguration->setEnabled(FForm.BitBtnSaveConfiguration.Enabled);
}

void MeasurementEvaluationConfigurationDialog::selectRefusedName()
{
    EdtConfigurationName->selectAll();
    // After the focus change that is under way has ended.
    QTimer::singleShot(0, EdtConfigurationName, [edit = EdtConfigurationName] {
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    });
}

void MeasurementEvaluationConfigurationDialog::showEvent(QShowEvent* AEvent)
{
    QDialog::showEvent(AEvent);
    // Centred on the screen when there is no owner window or it is hidden; otherwise the default
    // placement is kept.
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if ((!owner || !owner->isVisible()) && screen())
        move(screen()->availableGeometry().center() - rect().center());
}

void MeasurementEvaluationConfigurationDialog::done(int AResult)
{
    // Escape or the title bar close the dialog through done while no result is set; this is
    // handled as Cancel. The dialog only closes if the form's cancel handler sets a result, in
    // which case forward closes it.
    if (FForm.ModalResult == TModalResult::None) {
        forward([this] { FForm.BitBtnCancelClick(); });
        return;
    }
    // Reached only once the form has set a result.
    QDialog::done(AResult);
}

} // namespace qlx::studio
