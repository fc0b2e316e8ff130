#pragma once
// The application's general exception display: a failure that no handler
// names a message for is shown to the user with its own text, and the
// program goes on. Handlers that the event loop calls run through RunHandler,
// because an exception must not leave a Qt event handler.

#include <exception>
#include <functional>

namespace qlx::studio {

// An error box, caption "QLXStudio", with the failure's text.
void ShowGeneralException(const std::exception_ptr& AFailure);

// Runs the handler; whatever it throws goes to ShowGeneralException.
void RunHandler(const std::function<void()>& AHandler);

} // namespace qlx::studio
