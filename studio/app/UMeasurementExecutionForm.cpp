/*
 * Runs one firmness measurement as a modal exchange with the driver. ExecuteMeasurement arms the
 * instrument, starts the query timer and hands control to AShowModal. The timer's handler or the
 * abort handler ends that modal call by setting the modal result. The fetched curve waits in
 * FDataPoints until ExecuteMeasurement copies it out, which it does only when the result is OK.
 */
#include "studio/app/UMeasurementExecutionForm.h"

#include "studio/app/ApplicationExceptionDisplay.h"

namespace qlx::studio {

const QString TMeasurementExecutionForm::Caption = QStringLiteral("Execute measurement");
const QString TMeasurementExecutionForm::TitleText = QStringLiteral("EXECUTE MEASUREMENT");
const QString TMeasurementExecutionForm::InfoText =
    QStringLiteral("Please place a fruit below QLX probe and press measurement execution button on the device.");
const QString TMeasurementExecutionForm::AbortCaption = QStringLiteral("Abort");

TMeasurementExecutionForm::TMeasurementExecutionForm(IQLX& AQLX, QObject* AParent)
    : QObject(AParent)
    , FQLX(AQLX)
{
    QLXQueryTimer.setInterval(QueryIntervalMS);
    // Each tick goes through RunHandler, so an exception rethrown by QLXQueryTimerTimer reaches
    // the general exception display instead of leaving the timer's slot.
    connect(&QLXQueryTimer, &QTimer::timeout, this, [this] { RunHandler([this] { QLXQueryTimerTimer(); }); });
}

QPoint TMeasurementExecutionForm::Placement(int AOwnerFormLeft, int AOwnerFormBottom, int ADialogHeight)
{
    // Example: owner left 100, bottom 800, dialog 216 high gives (110, 574).
    return {AOwnerFormLeft + 10, AOwnerFormBottom - ADialogHeight - 10};
}

bool TMeasurementExecutionForm::ExecuteMeasurement(TDataPoints& ADataPoints,
                                                   TDisplacementResolution ADisplacementResolution,
                                                   const std::function<void()>& AShowModal)
{
    FDisplacementResolution = ADisplacementResolution;
    FQLX.DoFirmnessReading();
    QLXQueryTimer.start();
    // Reset before the modal call, so the result checked afterwards belongs to this run and not to
    // an earlier one.
    SetModalResult(mrNone);
    AShowModal();
    QLXQueryTimer.stop();
    if (FModalResult == mrOk) {
        ADataPoints = FDataPoints;
        return true;
    }
    ADataPoints.clear();
    return false;
}

void TMeasurementExecutionForm::QLXQueryTimerTimer()
{
    // Ticks never overlap.
    QLXQueryTimer.stop();
    // The failure is held until the connection check below has run, so a lost link still settles
    // the result before the exception goes on.
    std::exception_ptr failure;
    try {
        if (FQLX.FirmnessReadingAvailable()) {
            try {
                FDataPoints = FQLX.GetDatapoints(FDisplacementResolution);
                // Acknowledges the reading: the driver reports it no longer.
                FQLX.ReadMaxFirmness();
            } catch (...) {
                // OK is set on the failing path too, so the dialog closes instead of polling
                // again.
                SetModalResult(mrOk);
                throw;
            }
            SetModalResult(mrOk);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // A reading fetched in this tick is kept even when the link went at the
    // same time: the driver no longer holds it.
    if (FQLX.Connected()) {
        // Polling restarts only while no result is set; after OK or Cancel the timer stays
        // stopped.
        if (FModalResult == mrNone)
            QLXQueryTimer.start();
    } else if (FModalResult != mrOk) {
        SetModalResult(mrCancel);
    }
    if (failure)
        std::rethrow_exception(failure);
}

void TMeasurementExecutionForm::BitBtnAbortClick()
{
    try {
        FQLX.Cancel();
    } catch (...) {
        // Cancel is set on both paths, so the dialog closes even when the driver's cancel request
        // throws.
        SetModalResult(mrCancel);
        throw;
    }
    SetModalResult(mrCancel);
}

void TMeasurementExecutionForm::SetModalResult(TModalResult AModalResult)
{
    FModalResult = AModalResult;
    emit ModalResultChanged(AModalResult);
}

} // namespace qlx::studio
