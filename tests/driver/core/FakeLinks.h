#pragma once
// Links without hardware for the driver's unit tests.

#include "driver/link/Transports.h"

#include <QByteArrayList>
#include <QSet>

namespace qlx::test {

class FakeSerialLink final : public driver::ISerialLink {
public:
    QStringList ports{"ttyS0", "ttyUSB0"};
    QSet<QString> unopenable;
    QSet<QString> refused; // unopenable because this user may not use them
    QByteArrayList written;
    QStringList opened; // device names in the order they were opened
    bool portOpen = false;
    QByteArray input;

    QStringList systemPorts() const override { return ports; }
    bool open(const QString& deviceName) override
    {
        denied = refused.contains(deviceName);
        if (denied || unopenable.contains(deviceName))
            return false;
        opened.append(deviceName);
        portOpen = true;
        return true;
    }
    void close() override { portOpen = false; }
    bool isOpen() const override { return portOpen; }
    void write(const QByteArray& bytes) override { written.append(bytes); }
    qint64 read(char* data, qint64 maxSize) override
    {
        const qint64 n = std::min<qint64>(maxSize, input.size());
        std::copy_n(input.constData(), n, data);
        input.remove(0, n);
        return n;
    }
    void discardInput() override { input.clear(); }
    bool lastOpenDenied() const override { return denied; }
    bool denied = false;

    // The device vanishes (an unplugged adapter, a hung-up terminal).
    void vanish(const QString& deviceName)
    {
        unopenable.insert(deviceName);
        portOpen = false;
        if (onLost)
            onLost();
    }

    // Bytes arrive from the instrument in one burst.
    void deliver(const QByteArray& bytes)
    {
        input.append(bytes);
        if (onReadyRead)
            onReadyRead();
    }
    QByteArray takeWritten()
    {
        const QByteArray all = written.join();
        written.clear();
        return all;
    }
};

class FakeHidLink final : public driver::IHidLink {
public:
    bool present = false;
    QString refusedDevice; // present, but this user may not open it
    driver::HidCapabilities caps;
    QByteArrayList sent;
    int found = 0;  // findInstrument calls that found the instrument
    int closed = 0; // close calls

    bool findInstrument() override
    {
        found += present ? 1 : 0;
        return present;
    }
    bool hasDevice() const override { return present && refusedDevice.isEmpty(); }
    QString deniedDevice() const override { return refusedDevice; }
    driver::HidCapabilities capabilities() const override { return caps; }
    void sendString(const QByteArray& text) override { sent.append(text); }
    void close() override { ++closed; }
    void report(const QByteArray& bytes)
    {
        if (onReport)
            onReport(bytes);
    }
    // The instrument is unplugged: its reader fails.
    void unplug()
    {
        present = false;
        if (onLost)
            onLost();
    }
};

} // namespace qlx::test
