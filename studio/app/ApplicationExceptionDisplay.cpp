/*
 * Turns an uncaught failure into an OK-only error box captioned "QLXSTUDIO", shown through the
 * given presenter.
 */
#include "studio/app/ApplicationExceptionDisplay.h"

#include "common/MessageSeam.h"

namespace qlx::studio {

void ShowApplicationException(IMessagePresenter& AMessages, std::exception_ptr AFailure)
{
    QString text;
    // Rethrowing is how the stored exception's type is learned; anything not derived from
    // std::exception gets a fixed text.
    try {
        std::rethrow_exception(AFailure);
    } catch (const std::exception& failure) {
        text = QString::fromUtf8(failure.what());
    } catch (...) {
        text = QStringLiteral("Unknown failure.");
    }
    AMessages.present({QStringLiteral("QLXSTUDIO"), text, MessageIcon::Error, MessageButtons::OK});
}

} // namespace qlx::studio
