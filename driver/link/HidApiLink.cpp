/*
 * Finds the first HID device whose product string is "QLX", writes command text to it and reads
 * its reports on a separate thread. Each report, and the loss of the device, is handed back to
 * receiver_'s thread by a queued call. Every opening gets a new number in opening_, and its reader
 * carries that number. A queued report or loss from an earlier opening is then dropped once close
 * or a new search has moved on. close stops and joins the reader before the handle is closed, so
 * the thread never reads a closed handle.
 */
#include "driver/link/HidApiLink.h"

#include "driver/link/DeviceAccess.h"

#include <hidapi.h>

#include <QMetaObject>
#include <cwchar>

namespace qlx::driver {
namespace {
constexpr int ReportSize = 64;
// The read timeout bounds how long the reader goes without checking stopping_, and so how long
// stopReader waits in join.
constexpr int ReadTimeoutMs = 100;
} // namespace

HidApiLink::HidApiLink() = default;

HidApiLink::~HidApiLink()
{
    close();
}

bool HidApiLink::findInstrument()
{
    // Any earlier device and its reader end before a new search starts.
    close();
    deniedDevice_.clear();
    if (hid_init() != 0)
        return false;
    hid_device_info* devices = hid_enumerate(0, 0);
    bool found = false;
    for (hid_device_info* d = devices; d; d = d->next) {
        if (d->product_string && std::wcscmp(d->product_string, L"QLX") == 0) {
            found = true;
            device_ = hid_open_path(d->path); // a failure is swallowed: USB mode all the same
            const QString path = QString::fromLocal8Bit(d->path);
            // Holds the path only when the device was found, could not be opened and this user is
            // refused it; otherwise it is empty.
            deniedDevice_ = !device_ && deviceAccessDenied(path) ? path : QString();
            break;
        }
    }
    hid_free_enumeration(devices);
    if (device_) {
        stopping_ = false;
        // The reader is started only for an opened device, and stopping_ is reset first so the
        // loop does not end at once.
        reader_ = std::thread([this, opening = ++opening_] { readLoop(opening); });
    }
    // Returns true even when the open failed. hasDevice tells whether a handle exists.
    return found;
}

bool HidApiLink::hasDevice() const
{
    return device_ != nullptr;
}

HidCapabilities HidApiLink::capabilities() const
{
    return capabilities_;
}

void HidApiLink::sendString(const QByteArray& text)
{
    if (device_)
        hid_write(device_, reinterpret_cast<const unsigned char*>(text.constData()), size_t(text.size()));
}

void HidApiLink::close()
{
    stopReader();
    if (device_)
        hid_close(device_);
    device_ = nullptr;
}

void HidApiLink::readLoop(unsigned opening)
{
    unsigned char buffer[ReportSize];
    while (!stopping_) {
        const int n = hid_read_timeout(device_, buffer, sizeof buffer, ReadTimeoutMs);
        if (n < 0) { // the device is gone: close it on the driver's thread
            QMetaObject::invokeMethod(&receiver_, [this, opening] {
                if (opening == opening_ && device_)
                    closeLostDevice();
            }, Qt::QueuedConnection);
            // After reporting the loss the thread ends, so the close queued above joins a thread
            // that has already finished.
            break;
        }
        // A timeout with no data just loops back to check stopping_.
        if (n == 0)
            continue;
        QByteArray report(reinterpret_cast<const char*>(buffer), n);
        QMetaObject::invokeMethod(&receiver_, [this, opening, report] {
            if (opening == opening_ && device_ && onReport)
                onReport(report);
        }, Qt::QueuedConnection);
    }
}

void HidApiLink::closeLostDevice()
{
    // The handle is closed before onLost runs.
    close();
    if (onLost)
        onLost();
}

void HidApiLink::stopReader()
{
    // The flag is set before joining. The reader notices it within one read timeout.
    stopping_ = true;
    if (reader_.joinable())
        reader_.join();
}

} // namespace qlx::driver
