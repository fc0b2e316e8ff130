/*
 * Supplies the hid_* entry points over one process-wide bus record, guarded by a single mutex,
 * that tests set up through plugIn, plugInRefused and unplug. hid_enumerate lists the plugged-in
 * products, and hid_open_path builds a simulated instrument, with its own clock, only for the
 * instrument's path. hid_write strips the report number and trailing blanks and hands the command
 * to that instrument. hid_read_timeout waits on the bus's condition variable until the instrument
 * has a message due, then returns it as a zero-padded input report. Writes and unplugging notify
 * that variable, so a blocked read wakes at once instead of sleeping out its wait.
 */
#include "tests/driver/hid/HidStandIn.h"

#include "tools/qlx-sim/Instrument.h"

#include <hidapi.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>

namespace {

using Clock = std::chrono::steady_clock;
using namespace qlx;

// Input reports are as long as the instrument's: a report-number byte, the
// message, zero bytes after it.
constexpr std::size_t ReportSize = 64;
// The default instrument path; plugIn restores it and plugInRefused replaces it.
const std::string InstrumentPath = "standin/qlx";

struct Bus {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::wstring> products;
    bool unplugged = false;
    std::string instrumentPath = InstrumentPath;
    bool refused = false;
    std::vector<std::string> written;
};

// A function-local static, so the bus is built on first use, whichever hid_* call or test helper
// comes first.
Bus& bus()
{
    static Bus b;
    return b;
}

// Only the "QLX" product gets the instrument's path; any other gets a path from its list index, so
// index 2 gives "standin/other2", which hid_open_path never opens.
std::string pathOf(std::size_t index, const std::wstring& product)
{
    return product == L"QLX" ? bus().instrumentPath : "standin/other" + std::to_string(index);
}

// The copies include the terminating null and come from new[], matching the delete[] in
// hid_free_enumeration.
char* copyText(const std::string& text)
{
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

wchar_t* copyText(const std::wstring& text)
{
    auto* copy = new wchar_t[text.size() + 1];
    std::wmemcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

} // namespace

// One opened instrument; every member is guarded by the bus's mutex.
struct hid_device_ {
    sim::Instrument instrument{sim::InstrumentSettings{}, sim::Behaviour{}, sim::Faults{},
                               std::make_shared<sim::ProfileFruits>(*sim::findProfile("apple"), 1), 1};
    Clock::time_point start = Clock::now();
    std::deque<std::string> reports;

    // Device time is milliseconds since opening, as a double, which is the clock the simulated
    // instrument schedules against; `at` turns such a time back into a clock point for waits.
    sim::Millis now() const { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }
    Clock::time_point at(sim::Millis millis) const
    {
        return start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(millis));
    }
};

namespace qlx::test::hidstandin {

// Resets every bus field, so each test starts with the instrument plugged in at the default path
// and no reports recorded.
void plugIn(const std::vector<std::wstring>& products)
{
    const std::lock_guard lock(bus().mutex);
    bus().products = products;
    bus().unplugged = false;
    bus().instrumentPath = InstrumentPath;
    bus().refused = false;
    bus().written.clear();
}

void plugInRefused(const std::string& deviceFile)
{
    // plugIn takes the same non-recursive mutex itself, so it has to run before this lock is
    // taken.
    plugIn({L"QLX"});
    const std::lock_guard lock(bus().mutex);
    bus().instrumentPath = deviceFile;
    bus().refused = true;
}

void unplug()
{
    const std::lock_guard lock(bus().mutex);
    // The mark stays until the next plugIn; the notification wakes any blocked read so that it
    // returns -1.
    bus().unplugged = true;
    bus().changed.notify_all();
}

std::vector<std::string> writtenReports()
{
    const std::lock_guard lock(bus().mutex);
    return bus().written;
}

} // namespace qlx::test::hidstandin

extern "C" {

int hid_init(void)
{
    return 0;
}

hid_device_info* hid_enumerate(unsigned short, unsigned short)
{
    const std::lock_guard lock(bus().mutex);
    hid_device_info* first = nullptr;
    // `link` points at the field to fill next, so the list keeps the products' order without a
    // special case for its head.
    hid_device_info** link = &first;
    for (std::size_t i = 0; i < bus().products.size(); ++i) {
        const std::wstring& product = bus().products[i];
        // An unplugged instrument drops out of the list while the other products stay listed.
        if (product == L"QLX" && bus().unplugged)
            continue;
        auto* info = new hid_device_info{};
        info->path = copyText(pathOf(i, product));
        info->product_string = copyText(product);
        *link = info;
        link = &info->next;
    }
    return first;
}

void hid_free_enumeration(hid_device_info* devices)
{
    while (devices) {
        hid_device_info* next = devices->next;
        delete[] devices->path;
        delete[] devices->product_string;
        delete devices;
        devices = next;
    }
}

hid_device* hid_open_path(const char* path)
{
    const std::lock_guard lock(bus().mutex);
    // Opening succeeds only at the instrument's path while it is plugged in and not refused; each
    // open starts a fresh instrument and clock.
    if (path != bus().instrumentPath || bus().unplugged || bus().refused)
        return nullptr;
    return new hid_device_;
}

// The first byte is the report number, the rest the command padded with blanks.
int hid_write(hid_device* device, const unsigned char* data, size_t length)
{
    const std::lock_guard lock(bus().mutex);
    if (bus().unplugged || length == 0)
        return -1;
    // The recorded report keeps its report-number byte; the command sent on to the instrument
    // drops it.
    std::string report(reinterpret_cast<const char*>(data), length);
    bus().written.push_back(report);
    std::string command = report.substr(1);
    // When the rest is all blanks, find_last_not_of gives npos, npos + 1 wraps to 0, and the
    // command becomes empty.
    command.erase(command.find_last_not_of(' ') + 1);
    device->instrument.receive(command, device->now());
    bus().changed.notify_all();
    return int(length);
}

int hid_read_timeout(hid_device* device, unsigned char* data, size_t length, int milliseconds)
{
    std::unique_lock lock(bus().mutex);
    // A negative timeout waits with no deadline, as in hidapi.
    const Clock::time_point deadline = milliseconds < 0 ? Clock::time_point::max()
                                                        : Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        if (bus().unplugged)
            return -1;
        // Due messages join the queue first, so reports come out in the instrument's order even
        // when several fall due at once.
        for (std::string& message : device->instrument.takeDue(device->now()))
            device->reports.push_back(std::move(message));
        if (!device->reports.empty()) {
            // The report is a zero report number, the message, then zero bytes up to 64; a 10-byte
            // message gives 11 bytes padded to 64, and the copy is cut to the caller's `length`.
            std::string report(1, '\0');
            report += device->reports.front();
            device->reports.pop_front();
            report.resize(std::max(report.size(), ReportSize), '\0');
            const std::size_t n = std::min(length, report.size());
            std::memcpy(data, report.data(), n);
            return int(n);
        }
        // On timeout 0 is returned, meaning no report, as hidapi does.
        if (Clock::now() >= deadline)
            return 0;
        // Sleeps until the deadline or the instrument's next due message, whichever is sooner; a
        // notify wakes it earlier, and any wake simply goes round the loop again.
        Clock::time_point wake = deadline;
        if (const auto due = device->instrument.nextDue())
            wake = std::min(wake, device->at(*due));
        bus().changed.wait_until(lock, wake);
    }
}

void hid_close(hid_device* device)
{
    const std::lock_guard lock(bus().mutex);
    delete device;
}

} // extern "C"
