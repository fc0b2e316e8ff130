#pragma once
// A listening endpoint of the data exchange: a local socket that only the
// user can reach, accepting a bounded number of connections and handing on
// each message with the connection it came on. A connection that completes
// no message within the idle limit is closed, and a new connection beyond
// the bound closes the one idle longest, so slow or silent connections can
// never lock the real peer out.

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <chrono>

class QLocalServer;

namespace qlx::studio {

class TExchangeConnection;

class TExchangeEndpoint final : public QObject {
    Q_OBJECT
public:
    // More connections at once than any peer needs, so a runaway peer cannot
    // tie up memory.
    static constexpr int MaxConnections = 32;
    // The exchange's time for a message: the peer announces itself at least
    // once a second, and the workbench waits 5 s for an answer.
    static constexpr std::chrono::milliseconds DefaultIdleLimit{5000};

    explicit TExchangeEndpoint(QObject* AParent = nullptr);
    // Stops listening and removes the socket file.
    ~TExchangeEndpoint() override;

    // Listens on APath. A socket file left by a program that died is
    // replaced; an endpoint somebody still listens on is not.
    bool Listen(const QString& APath);
    QString Path() const;
    // Tests shorten the limit.
    void SetIdleLimit(std::chrono::milliseconds ALimit) { FIdleLimit = ALimit; }
    int OpenConnections() const { return int(FConnections.size()); }

signals:
    // The receiver answers on AConnection or drops it when members are missing.
    void MessageReceived(TExchangeConnection* AConnection, const QJsonObject& AMessage);

private:
    void Accept();
    // Restarts the connection's idle time and makes it the last to be closed.
    void MarkActive(TExchangeConnection* AConnection);

    QLocalServer* FServer;
    std::chrono::milliseconds FIdleLimit = DefaultIdleLimit;
    QList<TExchangeConnection*> FConnections; // the one idle longest first
};

} // namespace qlx::studio
