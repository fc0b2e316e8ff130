/*
 * Makes one endpoint per receiver, with a path unique within the process. It answers every
 * copy-data message with a result of 0 and reports only the first one that carries Lumora's data
 * identifier. A message that is not copy data drops its connection.
 */
#include "studio/exchange/ParameterReceiver.h"

#include "studio/exchange/ExchangeConnection.h"
#include "studio/exchange/ExchangeEndpoint.h"
#include "studio/exchange/ExchangeMessages.h"

#include <QCoreApplication>
#include <atomic>

namespace qlx::studio {
namespace {

QString nextReceiverPath(const QString& folder)
{
    // The counter is static and atomic, so it is shared by every receiver and gives each one a
    // distinct number even across threads. The pid in the path keeps these names apart from other
    // processes using the same folder.
    static std::atomic<quint32> counter{0};
    return QStringLiteral("%1/receiver-%2-%3")
        .arg(folder)
        .arg(QCoreApplication::applicationPid())
        .arg(++counter);
}

} // namespace

TParameterReceiver::TParameterReceiver(QObject* AParent)
    : QObject(AParent)
    , FEndpoint(new TExchangeEndpoint(this))
{
    connect(FEndpoint, &TExchangeEndpoint::MessageReceived, this,
            [this](TExchangeConnection* connection, const QJsonObject& message) {
                const std::optional<TCopyDataMessage> copyData = ParseCopyData(message);
                if (!copyData) {
                    connection->Drop();
                    return;
                }
                // Every valid copy-data message is acknowledged, including repeats and other
                // identifiers, so a sender waiting for an answer gets one.
                connection->Send(CallResultLine(0));
                // FReceived keeps later answers with the same identifier from emitting again.
                if (copyData->DataIdentifier == LumoraDataIdentifier && !FReceived) {
                    FReceived = true;
                    emit ParametersReceived(copyData->Text);
                }
            });
}

bool TParameterReceiver::Listen(const QString& AExchangeFolder)
{
    // An empty folder means the exchange is off, so no endpoint is made.
    if (AExchangeFolder.isEmpty())
        return false;
    return FEndpoint->Listen(nextReceiverPath(AExchangeFolder));
}

QString TParameterReceiver::Path() const
{
    return FEndpoint->Path();
}

} // namespace qlx::studio
