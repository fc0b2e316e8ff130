#include "studio/exchange/ExchangeConnection.h"

#include <QLocalSocket>
#include <QPointer>

namespace qlx::studio {

TExchangeConnection::TExchangeConnection(QLocalSocket* ASocket, QObject* AParent)
    : QObject(AParent)
    , FSocket(ASocket)
{
    FSocket->setParent(this);
    connect(FSocket, &QLocalSocket::connected, this, &TExchangeConnection::Connected);
    connect(FSocket, &QLocalSocket::readyRead, this, &TExchangeConnection::ReadLines);
    // Every end, a failed connect included, passes through the unconnected
    // state (the error signal may come before it). A peer that closes right
    // after writing still has its lines read.
    connect(FSocket, &QLocalSocket::stateChanged, this, [this](QLocalSocket::LocalSocketState state) {
        if (state == QLocalSocket::UnconnectedState) {
            ReadLines();
            Close();
        }
    });
}

TExchangeConnection* TExchangeConnection::ConnectTo(const QString& AEndpointPath, QObject* AParent)
{
    auto* connection = new TExchangeConnection(new QLocalSocket, AParent);
    // Connected and Closed may come from within connectToServer, so the
    // caller connects to them first and starts the attempt with a queued call.
    QMetaObject::invokeMethod(
        connection, [connection, AEndpointPath] { connection->FSocket->connectToServer(AEndpointPath); },
        Qt::QueuedConnection);
    return connection;
}

void TExchangeConnection::Send(const QByteArray& ALine)
{
    if (FDropped || FSocket->state() != QLocalSocket::ConnectedState)
        return;
    FSocket->write(ALine);
    FSocket->flush();
}

void TExchangeConnection::SendAndClose(const QByteArray& ALine)
{
    Send(ALine);
    if (!FDropped)
        FSocket->disconnectFromServer();
}

void TExchangeConnection::Drop()
{
    if (FDropped)
        return;
    FSocket->abort();
    Close();
}

void TExchangeConnection::Close()
{
    if (FDropped)
        return;
    FDropped = true;
    emit Closed();
}

void TExchangeConnection::ReadLines()
{
    QPointer<TExchangeConnection> alive(this);
    while (alive && !FDropped && FSocket->bytesAvailable() > 0) {
        if (!FFramer.Append(FSocket->read(MaxLineBytes + 1))) {
            Drop();
            return;
        }
        while (const std::optional<QByteArray> line = FFramer.NextLine()) {
            const std::optional<QJsonObject> message = ParseMessageLine(*line);
            if (!message) {
                Drop();
                return;
            }
            emit MessageReceived(*message);
            if (!alive || FDropped)
                return;
        }
    }
}

} // namespace qlx::studio
