/*
 * Turns any escaping exception into an error box with its text, so handlers wrapped by RunHandler
 * return normally.
 */
#include "studio/app/GeneralExceptionDisplay.h"

#include "common/MessageSeam.h"

#include <stdexcept>

namespace qlx::studio {

void ShowGeneralException(const std::exception_ptr& AFailure)
{
    QString text;
    try {
        std::rethrow_exception(AFailure);
    } catch (const std::exception& error) {
        text = QString::fromUtf8(error.what());
    } catch (...) {
        // An exception not derived from std::exception carries no text to show.
        text = QStringLiteral("An unknown failure occurred.");
    }
    showMessage(QStringLiteral("QLXStudio"), text, MessageIcon::Error);
}

void RunHandler(const std::function<void()>& AHandler)
{
    try {
        AHandler();
    } catch (...) {
        ShowGeneralException(std::current_exception());
    }
}

} // namespace qlx::studio
