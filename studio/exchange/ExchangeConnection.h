#pragma once
// One connection of the data exchange: lines of JSON objects in both
// directions. A line longer than 1 MiB or one that is not a JSON object
// drops the connection; so does a receiver that finds members missing
// (Drop). Nothing else happens.

#include "studio/exchange/ExchangeFraming.h"

#include <QJsonObject>
#include <QObject>

class QLocalSocket;

namespace qlx::studio {

class TExchangeConnection final : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype MaxLineBytes = TLineFramer::MaxLineBytes;

    // Takes the socket, connected or not yet.
    explicit TExchangeConnection(QLocalSocket* ASocket, QObject* AParent = nullptr);
    // A connection to a peer's endpoint; Connected or Closed follows.
    static TExchangeConnection* ConnectTo(const QString& AEndpointPath, QObject* AParent = nullptr);

    bool IsOpen() const { return !FDropped; }
    void Send(const QByteArray& ALine);
    // Sends the line and closes once it is written.
    void SendAndClose(const QByteArray& ALine);
    // Closes at once; no message follows.
    void Drop();

signals:
    void Connected();
    void MessageReceived(const QJsonObject& AMessage);
    // Once, when the connection ends or could not be made.
    void Closed();

private:
    void ReadLines();
    void Close();

    QLocalSocket* FSocket;
    TLineFramer FFramer;
    bool FDropped = false;
};

} // namespace qlx::studio
