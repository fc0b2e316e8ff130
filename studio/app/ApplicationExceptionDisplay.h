#pragma once
// The workbench's last word on a failure that no handler caught: an error box
// with the failure's text; the program goes on.

#include <exception>

namespace qlx {
class IMessagePresenter;
}

namespace qlx::studio {

void ShowApplicationException(IMessagePresenter& AMessages, std::exception_ptr AFailure);

} // namespace qlx::studio
