/*
 * Owns a local server whose accepted sockets become connections parented to the endpoint, each
 * with its own single-shot idle timer. A received message restarts that timer and moves the
 * connection to the list's end, so the front is the one idle longest; when the bound is reached,
 * the front is dropped. A connection's Closed signal removes it from the list and deletes it
 * later.
 */
#include "studio/exchange/ExchangeEndpoint.h"

#include "studio/exchange/ExchangeConnection.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

namespace qlx::studio {
namespace {

// Tells a live listener from a socket file left behind: only a listener accepts within 100 ms.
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
    // The user access option limits the socket to the user who runs the program.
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
    // isSymLink also catches a dangling link, which exists() reports as missing.
    if (entry.exists() || entry.isSymLink()) {
        if (somebodyListensOn(APath))
            return false;
        // Removes the stale socket file, which would otherwise make listen fail.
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
        if (FConnections.size() >= MaxConnections)
            FConnections.front()->Drop(); // its Closed takes it off the list
        auto* connection = new TExchangeConnection(socket, this);
        // Parented to the connection, so it is deleted with it, and MarkActive finds it as the
        // connection's only direct QTimer child.
        auto* idle = new QTimer(connection);
        idle->setSingleShot(true);
        idle->setInterval(FIdleLimit);
        connect(idle, &QTimer::timeout, connection, &TExchangeConnection::Drop);
        connect(connection, &TExchangeConnection::MessageReceived, this,
                [this, connection](const QJsonObject& message) {
                    MarkActive(connection);
                    emit MessageReceived(connection, message);
                });
        connect(connection, &TExchangeConnection::Closed, this, [this, connection] {
            FConnections.removeOne(connection);
            // deleteLater, because Closed may be emitted from inside the connection's own code.
            connection->deleteLater();
        });
        FConnections += connection;
        idle->start();
    }
}

void TExchangeEndpoint::MarkActive(TExchangeConnection* AConnection)
{
    // removeOne is false once the connection has left the list, and then it is not added back.
    if (FConnections.removeOne(AConnection))
        FConnections += AConnection;
    if (auto* idle = AConnection->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly))
        idle->start();
}

} // namespace qlx::studio
