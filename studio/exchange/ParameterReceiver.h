#pragma once
// The endpoint that takes Lumora's answer to one parameter request, the twin
// of the hidden receiver window: <folder>/receiver-<pid>-<counter>, removed
// when the receiver is destroyed.

#include <QObject>

namespace qlx::studio {

class TExchangeEndpoint;

class TParameterReceiver final : public QObject {
    Q_OBJECT
public:
    explicit TParameterReceiver(QObject* AParent = nullptr);

    // Listens on a fresh receiver path in the folder.
    bool Listen(const QString& AExchangeFolder);
    QString Path() const;

signals:
    // The text of the first answer with the data identifier 8580.
    void ParametersReceived(const QString& AText);

private:
    TExchangeEndpoint* FEndpoint;
    bool FReceived = false;
};

} // namespace qlx::studio
