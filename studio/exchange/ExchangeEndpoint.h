#pragma once
// A listening endpoint of the data exchange: a local socket that only the
// user can reach, accepting a bounded number of connections and handing on
// each message with the connection it came on.

#include <QJsonObject>
#include <QObject>

class QLocalServer;

namespace qlx::studio {

class TExchangeConnection;

class TExchangeEndpoint final : public QObject {
    Q_OBJECT
public:
    // More connections at once than any peer needs; further ones are closed
    // at once, so a runaway peer cannot tie up memory.
    static constexpr int MaxConnections = 32;

    explicit TExchangeEndpoint(QObject* AParent = nullptr);
    // Stops listening and removes the socket file.
    ~TExchangeEndpoint() override;

    // Listens on APath. A socket file left by a program that died is
    // replaced; an endpoint somebody still listens on is not.
    bool Listen(const QString& APath);
    QString Path() const;

signals:
    // The receiver answers on AConnection or drops it when members are missing.
    void MessageReceived(TExchangeConnection* AConnection, const QJsonObject& AMessage);

private:
    void Accept();

    QLocalServer* FServer;
    int FOpenConnections = 0;
};

} // namespace qlx::studio
