#include "studio/exchange/ExchangeEndpoint.h"

#include "studio/exchange/ExchangeConnection.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

namespace qlx::studio {
namespace {

bool somebodyListensOn(const QString& path)
{
    QLocalSocket probe;
    probe.connectToServer(path);
    const bool listening = probe.waitForConnected(100);
    probe.abort();
    return listening;
}

} // namespace

TExchangeEndpoint::TExchangeEndpoint(QObject* AParent)
    : QObject(AParent)
    , FServer(new QLocalServer(this))
{
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(FServer, &QLocalServer::newConnection, this, &TExchangeEndpoint::Accept);
}

TExchangeEndpoint::~TExchangeEndpoint()
{
    FServer->close();
}

bool TExchangeEndpoint::Listen(const QString& APath)
{
    const QFileInfo entry(APath);
    if (entry.exists() || entry.isSymLink()) {
        if (somebodyListensOn(APath))
            return false;
        QLocalServer::removeServer(APath);
    }
    return FServer->listen(APath);
}

QString TExchangeEndpoint::Path() const
{
    return FServer->fullServerName();
}

void TExchangeEndpoint::Accept()
{
    while (QLocalSocket* socket = FServer->nextPendingConnection()) {
        if (FOpenConnections >= MaxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++FOpenConnections;
        auto* connection = new TExchangeConnection(socket, this);
        connect(connection, &TExchangeConnection::MessageReceived, this,
                [this, connection](const QJsonObject& message) { emit MessageReceived(connection, message); });
        connect(connection, &TExchangeConnection::Closed, this, [this, connection] {
            --FOpenConnections;
            connection->deleteLater();
        });
    }
}

} // namespace qlx::studio
