#pragma once
// The workbench's own endpoint, <folder>/studio, the twin of its main window:
// it hears Lumora's "I am alive" messages and reports each with where Lumora
// listens and the time it came.

#include "common/Clock.h"

#include <QObject>

namespace qlx::studio {

class TExchangeEndpoint;

QString StudioEndpointPath(const QString& AExchangeFolder);
// Why the exchange is off when the endpoint cannot listen (the reason of the
// start-up warning, after the folder).
QString StudioEndpointRefusalReason();

class TStudioEndpoint final : public QObject {
    Q_OBJECT
public:
    explicit TStudioEndpoint(TClock AClock = SystemClock, QObject* AParent = nullptr);

    // False when another program listens there or the socket cannot be made.
    bool Listen(const QString& AExchangeFolder);
    QString Path() const;

signals:
    void LumoraIsAlive(const QString& ALumoraMessagingWindowHandle, const QDateTime& AReceivedAt);

private:
    TClock FClock;
    TExchangeEndpoint* FEndpoint;
};

} // namespace qlx::studio
