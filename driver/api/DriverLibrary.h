#pragma once
// The library-wide state behind the exported functions: the one driver
// object, its graph window state and the call-sequence flags.

#include "driver/protocol/InstrumentIdentity.h"
#include "driver/protocol/LiveCurve.h"
#include "driver/protocol/TQLX32.h"
#include "driver/state/TForm2.h"

#include "driver/api/ExportGuard.h"

#include <QString>
#include <atomic>
#include <memory>
#include <shared_mutex>

namespace qlx::api {

class DriverWindows;

struct DriverLibrary {
    std::atomic<bool> DriverInitialized{false};
    std::unique_ptr<driver::TForm2> Form2;
    std::unique_ptr<driver::TQLX32> Driver;
    std::unique_ptr<DriverWindows> Windows; // the widgets, when the client has a GUI application
    bool CoordCountFetched = false;
    // The running curve outlives each driver, so a reader on another thread
    // never holds a sequence number that a new driver could hand out again.
    driver::LiveCurve Live;
    // The instrument of the current login, read by clients on any thread.
    driver::InstrumentIdentity Instrument;
    QString ConfigPath;
    // Held shared by status calls from other threads and exclusively while the
    // driver is created or destroyed, so a watcher never reads a dying driver.
    std::shared_mutex lifetime;
};

DriverLibrary& library();

// Shows the message when the driver is not initialised; true when it is.
bool requireInit(const char* text, const char* caption);

// The driver object; only while initialised.
inline driver::TQLX32& driverObject()
{
    return *library().Driver;
}

void showNoScaleMessage();

// The default configuration file and the one in a given folder.
QString defaultConfigPath();
QString configPathIn(const QString& directory);

} // namespace qlx::api
