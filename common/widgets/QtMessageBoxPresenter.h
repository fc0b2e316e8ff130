#pragma once
#include "common/MessageSeam.h"

namespace qlx {

// Interactive mode: an application-modal QMessageBox without a parent.
class QtMessageBoxPresenter final : public IMessagePresenter {
public:
    MessageAnswer present(const UserMessage& message) override;
};

// Makes the Qt box what interactive runs show, and the application's beep
// the warning sound (programs and libraries with widgets call it at start).
void useQtMessageBoxes();

} // namespace qlx
