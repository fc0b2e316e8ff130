#pragma once
// The logic of the dialog that runs one firmness measurement: it arms the
// instrument, polls the driver every 250 ms until a reading is available,
// the user aborts or the link is lost, and hands over the curve. The window
// (studio/ui) renders it and runs the modal loop; tests tick the timer's
// handler by hand.

#include "studio/binding/IQLX.h"

#include <QObject>
#include <QPoint>
#include <QTimer>
#include <functional>

namespace qlx::studio {

class TMeasurementExecutionForm final : public QObject {
    Q_OBJECT
public:
    enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2 };

    static constexpr int QueryIntervalMS = 250;
    static constexpr int ClientWidth = 253;
    static constexpr int ClientHeight = 216;
    static constexpr int AbortButtonSize = 65;
    static const QString Caption;
    static const QString TitleText;
    static const QString InfoText;
    static const QString AbortCaption;

    // AQLX is not owned.
    explicit TMeasurementExecutionForm(IQLX& AQLX, QObject* AParent = nullptr);

    // The dialog's top-left corner: 10 to the right of the owner's left
    // edge, its lower edge 10 above the owner's bottom.
    static QPoint Placement(int AOwnerFormLeft, int AOwnerFormBottom, int ADialogHeight);

    // Runs one measurement: arms the instrument, starts the query timer and
    // calls AShowModal, which returns when the modal result is set. True and
    // the fetched curve when it ended with OK; false, ADataPoints empty,
    // otherwise.
    bool ExecuteMeasurement(TDataPoints& ADataPoints, TDisplacementResolution ADisplacementResolution,
                            const std::function<void()>& AShowModal);

    // The query timer's handler. A failure while fetching the reading still
    // ends the dialog with OK, and then goes on to the caller.
    void QLXQueryTimerTimer();
    // The abort button's handler: cancels the reading; the dialog ends with
    // Cancel also when the cancel request fails (which then goes on).
    void BitBtnAbortClick();

    TModalResult ModalResult() const { return FModalResult; }
    TDisplacementResolution DisplacementResolution() const { return FDisplacementResolution; }

    // Interval 250 ms; its ticks run QLXQueryTimerTimer through the general
    // exception display.
    QTimer QLXQueryTimer;

signals:
    // The window ends its modal loop when the result is no longer mrNone.
    void ModalResultChanged(qlx::studio::TMeasurementExecutionForm::TModalResult AModalResult);

private:
    void SetModalResult(TModalResult AModalResult);

    IQLX& FQLX;
    TDataPoints FDataPoints;
    TDisplacementResolution FDisplacementResolution = dr01;
    TModalResult FModalResult = mrNone;
};

} // namespace qlx::studio
