#pragma once
#include "driver/link/Transports.h"

#include <QObject>
#include <atomic>
#include <thread>

struct hid_device_;

namespace qlx::driver {

// The USB HID link over hidapi. A reader thread waits for input reports and
// posts each to the thread that created the link.
class HidApiLink final : public IHidLink {
public:
    HidApiLink();
    ~HidApiLink() override;

    bool findInstrument() override;
    bool hasDevice() const override;
    QString deniedDevice() const override { return deniedDevice_; }
    HidCapabilities capabilities() const override;
    void sendString(const QByteArray& text) override;
    void close() override;

private:
    void readLoop(unsigned opening);
    void stopReader();
    void closeLostDevice();

    QObject receiver_; // lives on the driver's thread; reports are queued to it
    hid_device_* device_ = nullptr;
    QString deniedDevice_;
    HidCapabilities capabilities_;
    std::atomic<bool> stopping_{false};
    std::thread reader_;
    // Counts the openings. What a reader posted carries its opening's number,
    // so a report or a read error of a device closed meanwhile never reaches
    // the device opened after it.
    unsigned opening_ = 0;
};

} // namespace qlx::driver
