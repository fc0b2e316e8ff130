/*
 * Builds the four pages of the EFM calibration wizard: strap on the 50 mm part, a pause after the
 * first point, strap on the 20 mm part, then success. The two strap pages offer only Cancel. Page
 * changes there come from the state, and the base class's refresh, connected to the driver's
 * stateChanged, switches to whatever page the state names. Nothing here overrides
 * refreshPageControls or the activation hooks, so only the page choice and the buttons follow
 * TForm13.
 */
#include "driver/ui/wizards/EfmCalibrateDialog.h"

#include "driver/state/CalibrationWizards.h"

namespace qlx::driver {

EfmCalibrateDialog::EfmCalibrateDialog(TQLX32& driver, TForm13& wizard, QWidget* parent)
    : WizardDialog(driver, wizard, QStringLiteral("Calibrate EFM"), parent)
{
    setObjectName(QStringLiteral("Form13"));
    TForm13& w = wizard;
    // Each page gets its own QPushButton built from this one description, all calling the same
    // CancelClick. No cancel band is added, so these buttons, Escape and the title bar's close
    // button (through done) are the ways out.
    const PageButton cancel{QStringLiteral("Cancel"), [&w] { w.CancelClick(); }};

    addPage({WizardPage::TabSheet1, WizardPicture::EfmStrapOn50, {QStringLiteral("50 mm")},
             {QStringLiteral("<b>Stage #1</b>"), QString(),
              QStringLiteral("Place the measure strap over the <b>50 mm</b> part of the calibration disk, "
                             "without slack."),
              QStringLiteral("Push the EFM switch once."), QString(),
              QStringLiteral("<i>The program moves on by itself.</i>")},
             {cancel}});
    addPage({WizardPage::TabSheet4, WizardPicture::EfmReady, {},
             {QStringLiteral("<b>First point taken</b>"), QString(),
              QStringLiteral("Click <b>OK  >></b> when you are ready for the second and last step.")},
             {{QStringLiteral("OK  >>"), [&w] { w.OkClick(); }}, cancel}});
    addPage({WizardPage::TabSheet2, WizardPicture::EfmStrapOn20, {QStringLiteral("20 mm")},
             {QStringLiteral("<b>Step #2</b>"), QString(),
              QStringLiteral("Place the measure strap over the <b>20 mm</b> part of the calibration disk, "
                             "without slack."),
              QStringLiteral("Push the EFM switch once."), QString(),
              QStringLiteral("<i>The program moves on by itself.</i>")},
             {cancel}});
    addPage({WizardPage::TabSheet3, WizardPicture::Success, {},
             {QStringLiteral("<b>Calibration successful</b>"), QString(),
              QStringLiteral("The QLX saves the new calibration when you click <b>Continue  >></b>.")},
             {{QStringLiteral("Continue  >>"), [&w] { w.ContinueClick(); }}, cancel}});
    // Shows the page the state currently names before the dialog appears.
    refresh();
}

} // namespace qlx::driver
