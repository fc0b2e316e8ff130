#pragma once
// Widget-free logic of the four calibration wizards: pages, button handlers
// and the commands they send. Each listens to the driver's calibration
// events: the reply decoding reports progress, Timer1 the steps reached,
// which switch the page (activePage); the Qt dialogs in driver/ui/wizards
// render them and forward the clicks.

#include "driver/state/ControlState.h"

#include <QMetaObject>
#include <vector>

namespace qlx::driver {

class TQLX32;
enum class CalibrationProgress;
enum class CalibrationStep;

enum class ModalResult { None, OK, Cancel };

// The pages of a wizard, named as in its window; which step each one is
// depends on the wizard (see the handlers' comments).
enum class WizardPage { TabSheet1 = 1, TabSheet2, TabSheet3, TabSheet4, TabSheet5 };

// "TabSheet1" … "TabSheet5": the page's widget name.
QString wizardPageName(WizardPage page);

// The calibration weight: a field that cannot be typed into, changed by
// 50 g per arrow click within its bounds.
struct MassField {
    int min = 0;
    int max = 0;
    int value = 0;

    void set(int grams);
    void step(bool up) { set(value + (up ? 50 : -50)); }
};

struct WizardState {
    // Without a driver the wizard only holds its state (the decoder's tests).
    explicit WizardState(TQLX32* driver, WizardPage firstPage);
    virtual ~WizardState();
    WizardState(const WizardState&) = delete;
    WizardState& operator=(const WizardState&) = delete;

    WizardPage activePage;
    // Set when the wizard closes; the dialog then ends its modal loop.
    ModalResult modalResult = ModalResult::None;

    // The Cancel of the page shown; closing the window also comes here.
    virtual void CancelClick() = 0;

protected:
    void send(const QByteArray& command);
    void ShowPage(WizardPage page);
    void Close(ModalResult result);
    // Sends "o" and the mass command, and shows the mass in the setup dialog.
    void SendMass(int grams);
    // Step 1 of the probe wizards: the carriage retracts unless it is at the top.
    void RetractProbe();
    // Finish after a calibration: the instrument stores it.
    void SaveCalibration();
    // A page was shown, by a button or by Timer1.
    virtual void PageShown(WizardPage page);
    // The driver's events; each wizard takes those of its own calibration.
    virtual void ProgressReported(CalibrationProgress, int) {}
    virtual void StepReached(CalibrationStep) {}
    virtual void CheckReadingArrived(const QString&) {}
    virtual void FormClose() {}

    TQLX32* driver_;

private:
    void NoticePageSwitch();

    WizardPage shownPage_;
    std::vector<QMetaObject::Connection> connections_;
};

// Probe calibration: "Auto Calibration".
struct TAutoCalibrate : WizardState {
    explicit TAutoCalibrate(TQLX32* driver = nullptr);

    UpDownControl ProgressBar1{0, 500, 0, 1, false, true, false};
    MassField SpinEdit1{500, 14000, 500};

    void FormShow();
    void FormActivate();
    void UpDown1Click(bool up) { SpinEdit1.step(up); }
    void ContinueClick();  // Confirm Mass (TabSheet5)
    void Step1NextClick(); // TabSheet1
    void Step2NextClick(); // TabSheet2
    void Step3NextClick(); // TabSheet3
    void FinishClick();    // TabSheet4
    void CancelClick() override;

protected:
    void ProgressReported(CalibrationProgress progress, int value) override;
    void StepReached(CalibrationStep step) override;
};

// Calibration check: "Calibration Check Procedure". Nothing is stored.
struct TCheckCalibrate : WizardState {
    explicit TCheckCalibrate(TQLX32* driver = nullptr);

    TextControl Label1; // the result; the decoder writes each reading here
    TextControl Label2{QStringLiteral("The reading below should be the same as the weight on the probe tip:"), true,
                       false};

    void FormShow();
    void FormActivate();
    void Step1NextClick();
    void Step2NextClick();
    void Label1Click(); // starts the load cell's data feed, once
    void Step3NextClick();
    void FinishClick();
    void CancelClick() override;

protected:
    void FormClose() override;
    void CheckReadingArrived(const QString& reading) override;
};

// Scale calibration: "Scale Calibration ".
struct TForm4 : WizardState {
    explicit TForm4(TQLX32* driver = nullptr);

    GaugeControl CGauge1{0, 100, 0, false}; // stage 2, moved by 'e'
    GaugeControl CGauge2{0, 7, 0, false};   // stage 1, moved by 'd'
    TextControl Panel3{QString(), true, false}; // stage-1 progress panel
    TextControl Panel4{QString(), true, false}; // stage-2 progress panel
    MassField SpinEdit1{50, 20000, 50};

    void UpDown1Click(bool up) { SpinEdit1.step(up); }
    void ContinueClick();  // mass page (TabSheet4)
    void Stage1OkClick();  // TabSheet1
    void Step2OkClick();   // TabSheet2
    void FinishClick();    // TabSheet3
    void CancelClick() override;

protected:
    void PageShown(WizardPage page) override;
    void ProgressReported(CalibrationProgress progress, int value) override;
    void StepReached(CalibrationStep step) override;
};

// EFM calibration: "Calibrate EFM".
struct TForm13 : WizardState {
    explicit TForm13(TQLX32* driver = nullptr);

    void OkClick();       // the "OK" page (TabSheet4)
    void ContinueClick(); // success page (TabSheet3)
    void CancelClick() override;

protected:
    void StepReached(CalibrationStep step) override;
};

} // namespace qlx::driver
