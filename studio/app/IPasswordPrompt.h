#pragma once
// Asks the user for a password: a Qt input dialog that hides what is typed
// (studio/ui/QtPasswordPrompt.h), a scripted fake in logic tests.

#include <QString>
#include <optional>

namespace qlx::studio {

class IPasswordPrompt {
public:
    virtual ~IPasswordPrompt() = default;
    // None when the user cancelled.
    virtual std::optional<QString> AskPassword(const QString& ACaption, const QString& AText) = 0;
};

} // namespace qlx::studio
