#pragma once
// What becomes of an exception that a boundary (the exported C functions)
// must not let through: its text is kept, as a line of the message log when
// QLX_MESSAGE_LOG is set, else on standard error. No box is shown: the
// caller gets its neutral answer and goes on.

#include <QString>
#include <exception>

namespace qlx {

// The caption of the message-log line.
inline constexpr const char* SwallowedExceptionCaption = "Internal error";

// "<where>: <what>" for a std::exception, "<where>: unknown exception" else.
QString swallowedExceptionText(const char* where, const std::exception_ptr& exception);

void logSwallowedException(const char* where, const std::exception_ptr& exception) noexcept;

} // namespace qlx
