#pragma once
// The execution dialog's window: the title band, the info text and the
// "Abort" button over the logic of TMeasurementExecutionForm. No close box:
// it ends when a reading came, the link went or the user aborted.

#include "studio/app/UMeasurementExecutionForm.h"

#include <QDialog>

class QToolButton;

namespace qlx::studio {

class MeasurementExecutionWindow final : public QDialog {
    Q_OBJECT
public:
    // Placed at the owner's lower left corner (TMeasurementExecutionForm::Placement).
    MeasurementExecutionWindow(TMeasurementExecutionForm& AForm, QWidget* AOwner, int AOwnerFormLeft,
                               int AOwnerFormBottom);

    QToolButton* BitBtnAbort() const { return FBitBtnAbort; }

    // Esc means "Abort": the logic ends the dialog.
    void reject() override;

protected:
    void showEvent(QShowEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;

private:
    TMeasurementExecutionForm& FForm;
    int FOwnerFormLeft;
    int FOwnerFormBottom;
    QToolButton* FBitBtnAbort;
};

} // namespace qlx::studio
