/*
 * Lays out the execution dialog as a title band, an info text that takes the spare height and a
 * button band with the single Abort button, all over TMeasurementExecutionForm. Each way out (the
 * button, Escape, the system's close) goes through the form: the button and Escape call
 * BitBtnAbortClick, and the dialog ends only when the form emits ModalResultChanged with a result
 * other than mrNone.
 */
#include "studio/ui/MeasurementExecutionWindow.h"

#include "studio/app/ApplicationExceptionDisplay.h"
#include "studio/ui/FocusedButtonKeys.h"
#include "studio/ui/WindowPlacement.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace qlx::studio {
namespace {

// A coloured strip; the style names the strip only, not its children.
QWidget* Band(const QString& AName, const QString& AStyle, QWidget* AParent)
{
    auto* band = new QWidget(AParent);
    band->setObjectName(AName);
    // Without WA_StyledBackground a plain QWidget does not paint the style sheet's background; the
    // "#name" selector keeps the rule off the labels and buttons inside the band.
    band->setAttribute(Qt::WA_StyledBackground);
    band->setStyleSheet(QStringLiteral("#%1 { %2 }").arg(AName, AStyle));
    return band;
}

} // namespace

MeasurementExecutionWindow::MeasurementExecutionWindow(TMeasurementExecutionForm& AForm, QWidget* AOwner,
                                                       int AOwnerFormLeft, int AOwnerFormBottom)
    : QDialog(AOwner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , FForm(AForm)
    , FOwnerFormLeft(AOwnerFormLeft)
    , FOwnerFormBottom(AOwnerFormBottom)
{
    setWindowTitle(TMeasurementExecutionForm::Caption);
    setFixedSize(TMeasurementExecutionForm::ClientWidth, TMeasurementExecutionForm::ClientHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QWidget* title = Band(QStringLiteral("TitleBand"), QStringLiteral("background-color: #2f4f6f;"), this);
    auto* titleLayout = new QHBoxLayout(title);
    titleLayout->setContentsMargins(10, 10, 10, 10);
    auto* titleLabel = new QLabel(TMeasurementExecutionForm::TitleText, title);
    titleLabel->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 13px;"));
    titleLayout->addWidget(titleLabel);
    layout->addWidget(title);

    auto* info = new QLabel(TMeasurementExecutionForm::InfoText, this);
    info->setObjectName(QStringLiteral("LblInfoText"));
    info->setWordWrap(true);
    info->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    info->setContentsMargins(12, 8, 12, 8);
    QFont bold = info->font();
    bold.setBold(true);
    info->setFont(bold);
    // Stretch factor 1: the info text takes all the height the two bands leave free.
    layout->addWidget(info, 1);

    QWidget* buttons = Band(QStringLiteral("ButtonBand"),
                            QStringLiteral("background-color: #e4e7ea; border-top: 1px solid #c8ccd0;"), this);
    auto* buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->setContentsMargins(8, 8, 8, 8);
    buttonLayout->addStretch();
    FBitBtnAbort = new QToolButton(buttons);
    FBitBtnAbort->setObjectName(QStringLiteral("BitBtnAbort"));
    FBitBtnAbort->setText(TMeasurementExecutionForm::AbortCaption);
    FBitBtnAbort->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    FBitBtnAbort->setIconSize(QSize(28, 28));
    FBitBtnAbort->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    FBitBtnAbort->setFixedSize(TMeasurementExecutionForm::AbortButtonSize, TMeasurementExecutionForm::AbortButtonSize);
    buttonLayout->addWidget(FBitBtnAbort);
    layout->addWidget(buttons);

    FocusedButtonKeys::Install(this);
    // The click only asks the form to abort; the dialog stays open until the form sets a result.
    connect(FBitBtnAbort, &QToolButton::clicked, this, [this] { RunHandler([this] { FForm.BitBtnAbortClick(); }); });
    connect(&FForm, &TMeasurementExecutionForm::ModalResultChanged, this,
            [this](TMeasurementExecutionForm::TModalResult AModalResult) {
                // mrNone means the measurement is still running; any other result becomes the
                // dialog's result code through done(), which ends exec().
                if (AModalResult != TMeasurementExecutionForm::mrNone)
                    done(AModalResult);
            });
}

void MeasurementExecutionWindow::reject()
{
    // Once the form has a result, Escape does nothing more; the result already ended the dialog
    // through done().
    if (FForm.ModalResult() == TMeasurementExecutionForm::mrNone)
        RunHandler([this] { FForm.BitBtnAbortClick(); });
}

void MeasurementExecutionWindow::showEvent(QShowEvent* AEvent)
{
    QDialog::showEvent(AEvent);
    FBitBtnAbort->setFocus(); // the one control: Enter and Space press it
    // Placed after the base showEvent, when frameGeometry() includes the title bar, so the frame's
    // real height enters Placement together with the owner's left and bottom.
    MoveOntoScreen(*this, TMeasurementExecutionForm::Placement(FOwnerFormLeft, FOwnerFormBottom,
                                                               frameGeometry().height()));
}

// A close from the system, such as Alt+F4, is ignored while the form has no result yet.
void MeasurementExecutionWindow::closeEvent(QCloseEvent* AEvent)
{
    // Only the logic ends the dialog.
    if (FForm.ModalResult() == TMeasurementExecutionForm::mrNone)
        AEvent->ignore();
    else
        QDialog::closeEvent(AEvent);
}

} // namespace qlx::studio
