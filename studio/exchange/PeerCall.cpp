/*
 * Makes a synchronous call over an asynchronous connection. A local event loop runs until the
 * first answer arrives, the connection closes, or the timeout passes, whichever comes first, and
 * each of these ends the wait through the same finish step.
 */
#include "studio/exchange/PeerCall.h"

#include "studio/exchange/ExchangeConnection.h"

#include <QEventLoop>
#include <QTimer>
#include <memory>

namespace qlx::studio {

std::optional<TCallResult> CallPeer(const QString& APeerPath, const QByteArray& ALine,
                                    std::chrono::milliseconds ATimeout)
{
    QEventLoop loop;
    std::optional<TCallResult> result;
    // The flag lets a finish that happens before exec skip the loop, since a quit issued before
    // exec starts is not kept.
    bool finished = false;
    const auto finish = [&] {
        finished = true;
        loop.quit();
    };
    // The loop is the context of every connection, so the lambdas, which capture locals by
    // reference, are disconnected when the loop goes away on return.
    const std::unique_ptr<TExchangeConnection> connection(TExchangeConnection::ConnectTo(APeerPath));
    QObject::connect(connection.get(), &TExchangeConnection::Connected, &loop,
                     [&] { connection->Send(ALine); });
    QObject::connect(connection.get(), &TExchangeConnection::MessageReceived, &loop,
                     [&](const QJsonObject& message) {
                         result = ParseCallResult(message);
                         // An answer that is not a result drops the connection and leaves the
                         // result empty.
                         if (!result)
                             connection->Drop();
                         finish();
                     });
    QObject::connect(connection.get(), &TExchangeConnection::Closed, &loop, finish);
    // Because the timer is bound to the loop, it is cancelled along with the loop, so a call that
    // ends early leaves no late finish behind.
    QTimer::singleShot(ATimeout, &loop, finish);
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return result;
}

} // namespace qlx::studio
