/*
 * Builds the five-page auto-calibration wizard on top of WizardDialog: confirm the mass, remove
 * the probe, turn the probe upside down, weigh with a progress gauge, then refit. Each button
 * passes its TAutoCalibrate handler to forward. forward runs the handler, re-renders, and closes
 * the dialog once the state has a modal result. refreshPageControls copies the state's
 * ProgressBar1 onto the gauge. Window activation goes to FormActivate and showing goes to
 * FormShow.
 */
#include "driver/ui/wizards/AutoCalibrateDialog.h"

#include "driver/state/CalibrationWizards.h"
#include "driver/ui/wizards/ProbePages.h"

#include <QProgressBar>
#include <QVBoxLayout>

namespace qlx::driver {

AutoCalibrateDialog::AutoCalibrateDialog(TQLX32& driver, TAutoCalibrate& wizard, QWidget* parent)
    : WizardDialog(driver, wizard, QStringLiteral("Auto Calibration"), parent), wizard_(wizard)
{
    setObjectName(QStringLiteral("AutoCalibrate"));
    // The lambdas capture the state by reference, so the state object must outlive this dialog.
    TAutoCalibrate& w = wizard_;
    QVBoxLayout* mass = addPage({WizardPage::TabSheet5, WizardPicture::CalibrationWeight, {},
                                 {QStringLiteral("<b>Confirm Mass</b>"), QString(),
                                  QStringLiteral("Verify the mass of the calibration weight, or change it with "
                                                 "the arrows."),
                                  QStringLiteral("Then click <b>Continue</b>.")},
                                 {{QStringLiteral("Continue"), [&w] { w.ContinueClick(); }}}});
    // addMassRow records the field, so every refresh shows its current value and both arrows step
    // it through forward.
    addMassRow(mass, w.SpinEdit1);

    addPage(removeProbePage([&w] { w.Step1NextClick(); }));

    addPage(probeUpsideDownPage(QStringLiteral("calibration"), [&w] { w.Step2NextClick(); }));

    QVBoxLayout* weigh = addPage(
        {WizardPage::TabSheet3, WizardPicture::WeightOnProbeTip,
         {QStringLiteral("Position calibration weight on tip of probe")},
         {QStringLiteral("<b>Step 3</b>"), QString(),
          QStringLiteral("The QLX beeps three times. Wait for the last beep."),
          QStringLiteral("Balance the calibration weight on the tip of the probe, then click <b>Next >></b>."),
          QString(), QStringLiteral("This phase takes about 5 seconds.")},
         {{QStringLiteral("Next >>"), [&w] { w.Step3NextClick(); }}}});
    // The gauge keeps its room while hidden, so the step 3 page does not shift when the state
    // shows it.
    ProgressBar1 = addGauge(weigh, QStringLiteral("ProgressBar1"), QStringLiteral("Calibration Progress"));

    addPage({WizardPage::TabSheet4, WizardPicture::RefitProbeAssembly,
             {QStringLiteral("Place probe assembly back into original position")},
             {QStringLiteral("<b>Step 4</b>"), QString(),
              QStringLiteral("Fit the probe assembly back into its original position and secure the thumb screws."),
              QString(), QStringLiteral("<b>Finish</b> saves the new calibration on the QLX; <b>Cancel</b> aborts.")},
             {{QStringLiteral("Finish"), [&w] { w.FinishClick(); }}}});

    addCancelBand(QStringLiteral("Click on CANCEL to abort calibration procedure at any time"));
    // Selects the page the state names before the dialog is first shown.
    refresh();
}

void AutoCalibrateDialog::refreshPageControls()
{
    // showGauge raises a max below min to min and clamps the position. For example, min 0, max
    // 100, position 120 shows 100.
    const UpDownControl& bar = wizard_.ProgressBar1;
    showGauge(ProgressBar1, bar.min, bar.max, bar.position, bar.visible);
}

// Runs on every WindowActivate; the base class refreshes right after.
void AutoCalibrateDialog::activated() { wizard_.FormActivate(); }

// Runs only for non-spontaneous show events, followed by a refresh.
void AutoCalibrateDialog::shown() { wizard_.FormShow(); }

} // namespace qlx::driver
