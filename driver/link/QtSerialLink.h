/*
 * Serial link over one QSerialPort on the driver's thread: the constructor forwards the port's
 * readyRead and loss errors to the interface callbacks, and each open sets the port up afresh.
 */
#pragma once
#include "driver/link/Transports.h"

#include <QSerialPort>

namespace qlx::driver {

// The serial link over QSerialPort, living on the driver's thread.
class QtSerialLink final : public ISerialLink {
public:
    QtSerialLink();
    ~QtSerialLink() override;

    QStringList systemPorts() const override;
    bool open(const QString& deviceName) override;
    void close() override;
    bool isOpen() const override;
    void write(const QByteArray& bytes) override;
    qint64 read(char* data, qint64 maxSize) override;
    void discardInput() override;
    bool lastOpenDenied() const override { return lastOpenDenied_; }

private:
    QSerialPort port_;
    // Cleared at the start of each open and set only when that open fails, so it describes the
    // latest attempt alone.
    bool lastOpenDenied_ = false;
};

} // namespace qlx::driver
