/*
 * Supplies the content of the first two probe steps shared by the auto-calibration and
 * calibration-check wizards. Each function returns a PageContent value for the caller to pass to
 * addPage. The caller provides the handler for the page's single Next button, so one text serves
 * wizards whose states differ.
 */
#include "driver/ui/wizards/ProbePages.h"

namespace qlx::driver {

// The handler is moved into the Next button's PageContent entry; the caller keeps no copy.
WizardDialog::PageContent removeProbePage(std::function<void()> next)
{
    return {WizardPage::TabSheet1,
            WizardPicture::RemoveProbeAssembly,
            {QStringLiteral("Release both thumb screws and remove probe assembly")},
            {QStringLiteral("<b>Step 1</b>"), QString(),
             QStringLiteral("Remove all objects from the probe and the sample table."),
             QStringLiteral("Release the two thumb screws and remove the probe assembly."), QString(),
             QStringLiteral("When you click <b>Next >></b> the load cell carriage retracts to its top position.")},
            {{QStringLiteral("Next >>"), std::move(next)}}};
}

// procedure fills %1 in the last line. For example, "check" gives "during the check.", as the
// check wizard passes it.
WizardDialog::PageContent probeUpsideDownPage(const QString& procedure, std::function<void()> next)
{
    return {WizardPage::TabSheet2,
            WizardPicture::ProbeUpsideDown,
            {QStringLiteral("Fit calibration interface if necessary"), QStringLiteral("Place load cell upside down")},
            {QStringLiteral("<b>Step 2</b>"), QString(),
             QStringLiteral("Place the probe assembly on the support pad with the probe pointing upwards."),
             QStringLiteral("If the calibration weight does not fit over the probe, fit the calibration interface "
                            "on the probe."),
             QString(), QStringLiteral("<u>Do not touch the instrument</u> during the %1.").arg(procedure)},
            {{QStringLiteral("Next >>"), std::move(next)}}};
}

} // namespace qlx::driver
