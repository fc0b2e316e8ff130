#pragma once
// The workbench's last word on a failure that no handler caught: an error box
// with the failure's text; the program goes on.

#include <exception>
#include <functional>

namespace qlx {
class IMessagePresenter;
}

namespace qlx::studio {

void ShowApplicationException(IMessagePresenter& AMessages, std::exception_ptr AFailure);

// Runs a handler that the event loop calls; what it throws is shown there
// through the presenter in force, since no exception may leave a Qt event
// handler.
void RunHandler(const std::function<void()>& AHandler);

} // namespace qlx::studio
