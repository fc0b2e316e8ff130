#pragma once
// The workbench's own endpoint, <folder>/studio, the twin of its main window:
// it hears Lumora's "I am alive" messages and reports each with the peer's
// endpoint path and the time it came.

#include "common/Clock.h"

#include <QObject>

namespace qlx::studio {

class TExchangeEndpoint;

QString StudioEndpointPath(const QString& AExchangeFolder);

class TStudioEndpoint final : public QObject {
    Q_OBJECT
public:
    explicit TStudioEndpoint(TClock AClock = SystemClock, QObject* AParent = nullptr);

    // False when another program listens there or the socket cannot be made.
    bool Listen(const QString& AExchangeFolder);
    QString Path() const;

signals:
    void LumoraIsAlive(const QString& APeerPath, const QDateTime& AReceivedAt);

private:
    TClock FClock;
    TExchangeEndpoint* FEndpoint;
};

} // namespace qlx::studio
