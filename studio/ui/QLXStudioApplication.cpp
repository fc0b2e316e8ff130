/*
 * Application object that names the program and catches any exception thrown while an event is
 * delivered, showing it through the message presenter.
 */
#include "studio/ui/QLXStudioApplication.h"

#include "common/MessageSeam.h"
#include "studio/app/ApplicationExceptionDisplay.h"

namespace qlx::studio {

TQLXStudioApplication::TQLXStudioApplication(int& AArgc, char** AArgv)
    : QApplication(AArgc, AArgv)
{
    setApplicationName(QStringLiteral("QLXStudio"));
}

bool TQLXStudioApplication::notify(QObject* AReceiver, QEvent* AEvent)
{
    try {
        return QApplication::notify(AReceiver, AEvent);
    } catch (...) {
        ShowApplicationException(messagePresenter(), std::current_exception());
        // The event counts as unhandled, and the event loop goes on.
        return false;
    }
}

} // namespace qlx::studio
