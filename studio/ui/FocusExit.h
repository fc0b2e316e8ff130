#pragma once
// Calls a handler when the user moves the focus out of a control (to
// another control of the window): the control's Exit event. The window
// losing the focus to another window or a pop-up is no exit.

#include <QEvent>
#include <QFocusEvent>
#include <QObject>
#include <functional>

namespace qlx::studio {

class FocusExit final : public QObject {
public:
    FocusExit(QObject* AControl, std::function<void()> AExit)
        : QObject(AControl), FExit(std::move(AExit))
    {
        AControl->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(AEvent)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                FExit();
        }
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    std::function<void()> FExit;
};

} // namespace qlx::studio
