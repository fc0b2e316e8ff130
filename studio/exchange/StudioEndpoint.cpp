#include "studio/exchange/StudioEndpoint.h"

#include "studio/exchange/ExchangeConnection.h"
#include "studio/exchange/ExchangeEndpoint.h"
#include "studio/exchange/ExchangeMessages.h"

namespace qlx::studio {

QString StudioEndpointPath(const QString& AExchangeFolder)
{
    return AExchangeFolder + QStringLiteral("/studio");
}

QString StudioEndpointRefusalReason()
{
    return QStringLiteral("cannot hold the workbench's endpoint \"studio\": another program listens there or the "
                          "socket cannot be made.");
}

TStudioEndpoint::TStudioEndpoint(TClock AClock, QObject* AParent)
    : QObject(AParent)
    , FClock(std::move(AClock))
    , FEndpoint(new TExchangeEndpoint(this))
{
    connect(FEndpoint, &TExchangeEndpoint::MessageReceived, this,
            [this](TExchangeConnection* connection, const QJsonObject& message) {
                const std::optional<TLumoraIsAliveMessage> alive = ParseLumoraIsAlive(message);
                if (!alive) {
                    connection->Drop();
                    return;
                }
                // The time is read from the clock given at construction at the moment the message
                // is handled, so each signal carries its own arrival time.
                emit LumoraIsAlive(alive->LumoraMessagingWindowHandle, FClock());
            });
}

bool TStudioEndpoint::Listen(const QString& AExchangeFolder)
{
    // An empty folder means the exchange is off, so listening is not attempted.
    if (AExchangeFolder.isEmpty())
        return false;
    return FEndpoint->Listen(StudioEndpointPath(AExchangeFolder));
}

QString TStudioEndpoint::Path() const
{
    return FEndpoint->Path();
}

} // namespace qlx::studio
