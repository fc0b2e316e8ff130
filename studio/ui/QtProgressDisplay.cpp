/*
 * Keeps one dialog from the first ShowProgress until HideProgress; later calls only update its
 * text, range and value.
 */
#include "studio/ui/QtProgressDisplay.h"

namespace qlx::studio {

bool QtProgressDisplay::ShowProgress(const QString& ATitle, int ADone, int ATotal)
{
    if (!FDialog) {
        FDialog = std::make_unique<QProgressDialog>(ATitle, QStringLiteral("Cancel"), 0, ATotal, FParent);
        FDialog->setObjectName(QStringLiteral("ProgressDialog"));
        FDialog->setWindowTitle(ATitle);
        FDialog->setWindowModality(Qt::WindowModal);
        FDialog->setMinimumDuration(ShowAfterMs);
        // With auto close and auto reset off, reaching ATotal neither hides nor resets the dialog,
        // so only HideProgress ends it.
        FDialog->setAutoClose(false);
        FDialog->setAutoReset(false);
    }
    FDialog->setLabelText(QStringLiteral("%1 (%2 of %3)").arg(ATitle).arg(ADone).arg(ATotal));
    FDialog->setMaximum(ATotal);
    FDialog->setValue(ADone); // lets the window's events run while it is shown
    // Once Cancel has been pressed this stays false until HideProgress drops the dialog.
    return !FDialog->wasCanceled();
}

void QtProgressDisplay::HideProgress()
{
    FDialog.reset();
}

} // namespace qlx::studio
