/*
 * Turns a caught exception into text and records it without going through the presenter in force,
 * so no box can appear. The text is written either to standard error or through a
 * JsonLineMessageLog made for that one line.
 */
#include "common/SwallowedException.h"

#include "common/JsonLineMessageLog.h"

#include <QDebug>

namespace qlx {

QString swallowedExceptionText(const char* where, const std::exception_ptr& exception)
{
    QString what = QStringLiteral("unknown exception");
    try {
        // A null exception_ptr is not rethrown, and a non-std exception reaches the bare catch;
        // both leave "unknown exception".
        if (exception)
            std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        what = QString::fromLocal8Bit(e.what());
    } catch (...) {
    }
    return QString::fromUtf8(where) + QStringLiteral(": ") + what;
}

void logSwallowedException(const char* where, const std::exception_ptr& exception) noexcept
{
    try {
        const UserMessage message{QString::fromLatin1(SwallowedExceptionCaption),
                                  swallowedExceptionText(where, exception), MessageIcon::Error, MessageButtons::OK};
        // The variable is read at each call, so a change to it takes effect at the next swallowed
        // exception.
        const QString logPath = qEnvironmentVariable("QLX_MESSAGE_LOG");
        if (logPath.isEmpty())
            qWarning().noquote() << message.caption << ":" << message.text;
        else
            JsonLineMessageLog(logPath).present(message);
    } catch (...) {
        // Out of memory while reporting: nothing more can be kept.
    }
}

} // namespace qlx
