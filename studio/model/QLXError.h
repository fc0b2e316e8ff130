#pragma once
// The workbench's failures: an exception that carries the exact text shown
// to the user, and where one is known the reason behind it (shown as the
// message's details).

#include <QString>
#include <stdexcept>

namespace qlx::studio {

class EQLXError : public std::runtime_error {
public:
    explicit EQLXError(const QString& message, QString details = {})
        : std::runtime_error(message.toUtf8().toStdString())
        , FDetails(std::move(details))
    {
    }
    QString Message() const { return QString::fromUtf8(what()); }
    // Empty when the message says all there is.
    const QString& Details() const { return FDetails; }

private:
    QString FDetails;
};

} // namespace qlx::studio
