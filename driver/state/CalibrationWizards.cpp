/*
 * Implements the shared wizard base and the four calibration wizards. The base constructor
 * connects the driver's signals to the wizard's virtual handlers, and the destructor disconnects
 * them. Button handlers send commands through send, which does nothing without a driver, and move
 * between pages with ShowPage. StepReached handlers only set activePage, so that page is shown on
 * the driver's next stateChanged. Close records the first result only and runs FormClose once.
 */
#include "driver/state/CalibrationWizards.h"

#include "driver/protocol/TQLX32.h"

#include <algorithm>

namespace qlx::driver {

QString wizardPageName(WizardPage page)
{
    // The enum's value is its number, so TabSheet3 gives "TabSheet3".
    return QStringLiteral("TabSheet%1").arg(int(page));
}

void MassField::set(int grams)
{
    // Keeps the weight within the field's bounds: TAutoCalibrate's field at 500, stepped down by
    // 50, asks for 450 and stays at 500.
    value = std::clamp(grams, min, max);
}

WizardState::WizardState(TQLX32* driver, WizardPage firstPage)
    : activePage(firstPage), driver_(driver), shownPage_(firstPage)
{
    // Without a driver no signal is connected, so only ShowPage ever shows a page.
    if (!driver_)
        return;
    // The lambdas capture this, so the destructor must disconnect them before the wizard goes
    // away.
    connections_ = {
        QObject::connect(driver_, &TQLX32::stateChanged, [this] { NoticePageSwitch(); }),
        QObject::connect(driver_, &TQLX32::calibrationProgress,
                         [this](CalibrationProgress progress, int value) { ProgressReported(progress, value); }),
        QObject::connect(driver_, &TQLX32::calibrationStepReached, [this](CalibrationStep step) { StepReached(step); }),
        QObject::connect(driver_, &TQLX32::checkReadingArrived,
                         [this](const QString& reading) { CheckReadingArrived(reading); }),
    };
}

WizardState::~WizardState()
{
    for (const QMetaObject::Connection& connection : connections_)
        QObject::disconnect(connection);
}

void WizardState::send(const QByteArray& command)
{
    if (driver_)
        driver_->SendCommand(command);
}

void WizardState::ShowPage(WizardPage page)
{
    activePage = page;
    // Notices the switch at once, so PageShown runs before the caller's next step rather than on a
    // later stateChanged.
    NoticePageSwitch();
}

// Timer1 switches pages by setting activePage; the page's own showing
// steps run when the change is noticed.
void WizardState::NoticePageSwitch()
{
    // shownPage_ holds the last page passed to PageShown, so a stateChanged with no page change
    // does nothing and each switch is shown once.
    if (activePage == shownPage_)
        return;
    shownPage_ = activePage;
    PageShown(activePage);
}

void WizardState::PageShown(WizardPage) {}

void WizardState::Close(ModalResult result)
{
    // Only the first close counts: a Cancel after Finish keeps OK and does not run FormClose
    // again.
    if (modalResult != ModalResult::None)
        return;
    modalResult = result;
    FormClose();
}

void WizardState::SendMass(int grams)
{
    send("o");
    // For 1500 g this sends "o" and then "1500E".
    send(QByteArray::number(grams) + "E");
    if (driver_) {
        driver_->Settings.calibrationWeight = grams;
        driver_->Controls.TestMass.text = QString::number(grams);
        // This stateChanged also reaches this wizard's NoticePageSwitch, which shows any page a
        // step set.
        emit driver_->stateChanged();
    }
}

void WizardState::RetractProbe()
{
    // Nothing is sent when the probe is already at the top; otherwise the command depends on the
    // driver's NewGeneration readback.
    if (driver_ && !driver_->Status.ProbeAtTop)
        send(driver_->ReadBack.NewGeneration ? "Y" : "B");
}

void WizardState::SaveCalibration()
{
    send("oQ");
    if (driver_) {
        // Tells the driver that a save is in progress; the stateChanged lets its views show that.
        driver_->Edits.FSavingSettings = true;
        emit driver_->stateChanged();
    }
}

// ---- probe calibration ------------------------------------------------------

TAutoCalibrate::TAutoCalibrate(TQLX32* driver) : WizardState(driver, WizardPage::TabSheet5) {}

void TAutoCalibrate::FormShow() { send("o"); }

void TAutoCalibrate::ProgressReported(CalibrationProgress progress, int value)
{
    // A value of 500 or more, the bar's maximum, restarts the bar at 0.
    if (progress == CalibrationProgress::Probe)
        ProgressBar1.position = value >= 500 ? 0 : value; // complete: the bar starts over
}

void TAutoCalibrate::StepReached(CalibrationStep step)
{
    // Shown only when the next stateChanged arrives.
    if (step == CalibrationStep::ProbeCalibrated)
        activePage = WizardPage::TabSheet4;
}

void TAutoCalibrate::FormActivate() { ShowPage(WizardPage::TabSheet5); }

void TAutoCalibrate::ContinueClick()
{
    SendMass(SpinEdit1.value);
    ProgressBar1.visible = false;
    ShowPage(WizardPage::TabSheet1);
}

void TAutoCalibrate::Step1NextClick()
{
    ShowPage(WizardPage::TabSheet2);
    RetractProbe();
}

void TAutoCalibrate::Step2NextClick()
{
    ShowPage(WizardPage::TabSheet3);
    send("o");
    send("C");
}

void TAutoCalibrate::Step3NextClick()
{
    send("o");
    send("G");
    // The bar restarts from 0 for the "G" run, whose Probe progress moves it.
    ProgressBar1.position = 0;
    ProgressBar1.visible = true;
}

void TAutoCalibrate::FinishClick()
{
    SaveCalibration();
    Close(ModalResult::OK);
}

void TAutoCalibrate::CancelClick()
{
    send("o");
    send("L");
    ProgressBar1.visible = false;
    Close(ModalResult::Cancel);
}

// ---- calibration check --------------------------------------------------------

TCheckCalibrate::TCheckCalibrate(TQLX32* driver) : WizardState(driver, WizardPage::TabSheet1) {}

void TCheckCalibrate::FormShow() { send("o"); }

void TCheckCalibrate::FormActivate() { ShowPage(WizardPage::TabSheet1); }

void TCheckCalibrate::Step1NextClick()
{
    ShowPage(WizardPage::TabSheet2);
    RetractProbe();
}

void TCheckCalibrate::Step2NextClick()
{
    Label2.visible = false;
    // This placeholder stays until CheckReadingArrived writes the first reading.
    Label1.text = QStringLiteral("Click to view result...");
    ShowPage(WizardPage::TabSheet3);
    send("o");
    send("Z");
}

void TCheckCalibrate::Label1Click()
{
    if (Label2.visible)
        return; // the feed runs already
    // Label2's visibility also marks that "X" has been sent.
    send("o");
    send("X");
    Label2.visible = true;
}

void TCheckCalibrate::Step3NextClick()
{
    send("o"); // the feed stops
    ShowPage(WizardPage::TabSheet4);
}

void TCheckCalibrate::FinishClick()
{
    send("o");
    Close(ModalResult::OK);
}

void TCheckCalibrate::CancelClick()
{
    send("o");
    Close(ModalResult::Cancel);
}

// Finish and Cancel have already sent "o", so those closes send it twice.
void TCheckCalibrate::FormClose() { send("o"); }

void TCheckCalibrate::CheckReadingArrived(const QString& reading)
{
    Label1.text = reading + QStringLiteral(" gram");
}

// ---- scale calibration ------------------------------------------------------------

TForm4::TForm4(TQLX32* driver) : WizardState(driver, WizardPage::TabSheet4) {}

void TForm4::ContinueClick()
{
    // CGauge1 gets the range 0..100 and empty progress; its visibility is kept.
    CGauge1 = {0, 100, 0, CGauge1.visible};
    SendMass(SpinEdit1.value);
    ShowPage(WizardPage::TabSheet1);
}

void TForm4::Stage1OkClick()
{
    Panel3.visible = true;
    // Stage 1's gauge runs from 0 to 7.
    CGauge2 = {0, 7, 0, true};
    send("oa");
}

void TForm4::PageShown(WizardPage page)
{
    // Stage 2 uses CGauge1 with a range of 0..50, set when its page is first shown.
    if (page == WizardPage::TabSheet2)
        CGauge1 = {0, 50, 0, CGauge1.visible};
}

void TForm4::ProgressReported(CalibrationProgress progress, int value)
{
    if (progress == CalibrationProgress::ScaleStage1)
        CGauge2.progress = value;
    else if (progress == CalibrationProgress::ScaleStage2)
        CGauge1.progress = value;
}

void TForm4::StepReached(CalibrationStep step)
{
    // Stage 1 done shows the stage-2 page, and stage 2 done shows the finish page.
    if (step == CalibrationStep::ScaleStage1Done)
        activePage = WizardPage::TabSheet2;
    else if (step == CalibrationStep::ScaleStage2Done)
        activePage = WizardPage::TabSheet3;
}

void TForm4::Step2OkClick()
{
    CGauge1.progress = 0;
    CGauge1.visible = true;
    Panel4.visible = true;
    send("ob");
}

void TForm4::FinishClick()
{
    SaveCalibration();
    Close(ModalResult::OK);
}

void TForm4::CancelClick()
{
    send("o");
    Close(ModalResult::Cancel);
}

// ---- EFM calibration -----------------------------------------------------------------

TForm13::TForm13(TQLX32* driver) : WizardState(driver, WizardPage::TabSheet1) {}

void TForm13::StepReached(CalibrationStep step)
{
    // The first EFM point shows the success page and the second shows the "OK" page.
    if (step == CalibrationStep::EfmFirstDone)
        activePage = WizardPage::TabSheet3;
    else if (step == CalibrationStep::EfmSecondDone)
        activePage = WizardPage::TabSheet4;
}

void TForm13::OkClick()
{
    // Sends "ok" and then waits on TabSheet2 until a step moves the page on.
    send("ok");
    ShowPage(WizardPage::TabSheet2);
}

void TForm13::ContinueClick()
{
    SaveCalibration();
    Close(ModalResult::OK);
}

// Also while the instrument waits for the EFM switch: the stop command
// keeps it from taking a calibration point after the wizard has gone.
void TForm13::CancelClick()
{
    send("o");
    Close(ModalResult::Cancel);
}

} // namespace qlx::driver
