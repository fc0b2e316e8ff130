/*
 * Builds the scale calibration wizard: confirm the mass, an empty-platform stage and a loaded
 * stage each with a progress gauge, then success. Every page carries its own Cancel instead of a
 * cancel band. refreshPageControls copies each gauge's range and progress from TForm4. Each
 * gauge's visibility comes from the state's Panel3 and Panel4 flags, not from the gauge records.
 */
#include "driver/ui/wizards/ScaleCalibrateDialog.h"

#include "driver/state/CalibrationWizards.h"

#include <QProgressBar>
#include <QVBoxLayout>

namespace qlx::driver {

ScaleCalibrateDialog::ScaleCalibrateDialog(TQLX32& driver, TForm4& wizard, QWidget* parent)
    : WizardDialog(driver, wizard, QStringLiteral("Scale Calibration "), parent), wizard_(wizard)
{
    setObjectName(QStringLiteral("Form4"));
    TForm4& w = wizard_;
    // One description, turned into a separate Cancel button on each page, all calling CancelClick.
    const PageButton cancel{QStringLiteral("Cancel"), [&w] { w.CancelClick(); }};

    // TabSheet4 is added first. The stack order does not matter, because refresh finds pages by
    // the state's activePage key, not by position.
    QVBoxLayout* mass = addPage({WizardPage::TabSheet4, WizardPicture::CalibrationWeight, {},
                                 {QStringLiteral("<b>Calibration mass</b>"), QString(),
                                  QStringLiteral("Verify the mass of the calibration weight, or change it with "
                                                 "the arrows."),
                                  QStringLiteral("Then click <b>Continue</b>.")},
                                 {{QStringLiteral("Continue"), [&w] { w.ContinueClick(); }}, cancel}});
    // Registers the mass field; each refresh writes its value into the display next to the arrows.
    addMassRow(mass, w.SpinEdit1);

    QVBoxLayout* stage1 = addPage({WizardPage::TabSheet1, WizardPicture::EmptyScale, {},
                                   {QStringLiteral("<b>Stage #1</b>"), QString(),
                                    QStringLiteral("Remove all objects from the weigh platform, then click "
                                                   "<b>OK</b>."),
                                    QString(), QStringLiteral("<u>Do not touch the scale</u> during calibration.")},
                                   {{QStringLiteral("OK"), [&w] { w.Stage1OkClick(); }}, cancel}});
    // CGauge2 belongs to stage 1 and CGauge1 to step 2, matching the state's fields of the same
    // names.
    CGauge2 = addGauge(stage1, QStringLiteral("CGauge2"), QStringLiteral("Stage #1 progress"));

    QVBoxLayout* step2 = addPage({WizardPage::TabSheet2, WizardPicture::WeightOnScale, {},
                                  {QStringLiteral("<b>Step #2</b>"), QString(),
                                   QStringLiteral("Place the calibration mass on the weigh platform, then click "
                                                  "<b>OK</b>."),
                                   QString(), QStringLiteral("<u>Do not touch the scale</u> during calibration.")},
                                  {{QStringLiteral("OK"), [&w] { w.Step2OkClick(); }}, cancel}});
    CGauge1 = addGauge(step2, QStringLiteral("CGauge1"), QStringLiteral("Step #2 progress"));

    addPage({WizardPage::TabSheet3, WizardPicture::Success, {},
             {QStringLiteral("<b>Calibration successful</b>"), QString(),
              QStringLiteral("Click <b>Finish</b> to save the new calibration on the QLX.")},
             {{QStringLiteral("Finish"), [&w] { w.FinishClick(); }}, cancel}});
    refresh();
}

void ScaleCalibrateDialog::refreshPageControls()
{
    // The stage 1 gauge reads CGauge2 and the step 2 gauge reads CGauge1, paired the same way as
    // at construction.
    const GaugeControl& stage1 = wizard_.CGauge2;
    const GaugeControl& stage2 = wizard_.CGauge1;
    // Panel3 decides whether the stage 1 gauge shows and Panel4 the step 2 gauge. Hidden gauges
    // keep their room.
    showGauge(CGauge2, stage1.minValue, stage1.maxValue, stage1.progress, wizard_.Panel3.visible);
    showGauge(CGauge1, stage2.minValue, stage2.maxValue, stage2.progress, wizard_.Panel4.visible);
}

} // namespace qlx::driver
