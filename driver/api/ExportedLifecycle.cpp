// Start and end of the driver, the setup dialog and the settings read.
#include "driver/api/DriverLibrary.h"
#include "driver/api/DriverWindows.h"
#include "driver/api/qlx_dll.h"

#include "common/MessageSeam.h"

#include <mutex>

using namespace qlx;
using namespace qlx::api;

namespace {

void initialize()
{
    DriverLibrary& lib = library();
    if (lib.DriverInitialized) {
        showMessage("Initialize sequence error",
                    "Can not Initialize QLX twice,\nConsequetive calls to QLXInit() not allowed");
        // The running driver stays, but its record goes where the last call
        // points; the setup dialog's path label keeps showing the first.
        lib.Driver->Link.ConfigPath = lib.ConfigPath;
        return;
    }
    // The application object is made sure of before any driver object is created.
    ensureApplication();
    // The exclusive lock keeps the status, live-curve and instrument readers out until the flag
    // below is set, so they never see a half-built driver.
    std::unique_lock lock(lib.lifetime);
    lib.Form2 = std::make_unique<driver::TForm2>();
    lib.Driver = std::make_unique<driver::TQLX32>(lib.ConfigPath, lib.Form2.get());
    const driver::ReadingResults& results = lib.Driver->Results;
    // Form2 reads the cursor start, the maximum index and the ready flag through pointers into
    // Driver->Results. QLXQuit resets Form2 before Driver, so these pointers are not used after
    // the driver is gone.
    lib.Form2->Driver = {&results.FCursorStart, &results.FMaxIndex, &results.FGraphReady};
    lib.Windows = DriverWindows::create(*lib.Driver, *lib.Form2);
    driver::TQLX32* qlx = lib.Driver.get();
    // Each connection uses the driver as its context, so it ends with the driver. The lambdas hold
    // references to Live and Instrument, which are members of the library object.
    QObject::connect(qlx, &driver::TQLX32::liveReadingStarted, qlx, [&live = lib.Live] { live.begin(); });
    QObject::connect(qlx, &driver::TQLX32::liveSample, qlx,
                     [&live = lib.Live](float deflection, float force) { live.append(deflection, force); });
    // Cleared before the new login is connected, so QLXInstrumentVersion reports nothing from a
    // previous login until instrumentIdentified arrives.
    lib.Instrument.clear();
    QObject::connect(qlx, &driver::TQLX32::instrumentIdentified, qlx,
                     [&instrument = lib.Instrument](int generation, int model) { instrument.set(generation, model); });
    qlx->Start(); // everything that listens to the driver is in place
    // A new driver starts without a fetched coordinate count and with the not-responding message
    // allowed again.
    lib.CoordCountFetched = false;
    lib.DriverInitialized = true;
    lib.Driver->Scheduler.NotRespondingShown = false;
}

} // namespace

extern "C" {

QLX_API void QLX_CALL QLXInit(void)
{
    guarded([] {
        library().ConfigPath = defaultConfigPath();
        initialize();
    });
}

QLX_API void QLX_CALL QLXInit2(const char* directory)
{
    guarded([directory] {
        const QString dir = directory ? QString::fromLocal8Bit(directory) : QString();
        // A null pointer, "" or a one-character text uses the default path. "C:" already counts
        // and goes through configPathIn.
        library().ConfigPath = dir.size() < 2 ? defaultConfigPath() : configPathIn(dir);
        initialize();
    });
}

QLX_API void QLX_CALL QLXQuit(void)
{
    guarded([] {
        DriverLibrary& lib = library();
        if (!requireInit("Can not call QLXQuit() before QLXInit()", "Quit error"))
            return;
        // The graph is closed and the driver told to quit before the exclusive lock is taken.
        if (lib.Windows)
            lib.Windows->closeGraph();
        lib.Driver->Quit();
        std::unique_lock lock(lib.lifetime);
        // Under the lock, readers first see the flag drop, then the objects are destroyed in
        // order: windows, graph form, driver. Both the windows and the graph form were created
        // from the driver.
        lib.DriverInitialized = false;
        lib.Windows.reset();
        lib.Form2.reset();
        lib.Driver.reset();
    });
}

QLX_API void QLX_CALL QLXSetup(void)
{
    guarded([] {
        DriverLibrary& lib = library();
        // The setup-open bit is raised before the init check, and it is lowered on both the
        // refusing path and the normal path.
        if (lib.Driver)
            lib.Driver->Status.SetupOpen = true;
        if (!requireInit("Can only call QLXSetup() after QLXInit()", "Initialize sequence error")) {
            if (lib.Driver)
                lib.Driver->Status.SetupOpen = false;
            return;
        }
        lib.Driver->PrepareSetup();
        // Blocks until the modal dialog closes. The driver pointer is checked again before the bit
        // is cleared.
        if (lib.Windows)
            lib.Windows->execSetupDialog();
        if (lib.Driver)
            lib.Driver->Status.SetupOpen = false;
    });
}

QLX_API void QLX_CALL QLXRefreshSettings(void)
{
    guarded([] {
        DriverLibrary& lib = library();
        // Unlike the other calls, a call before QLXInit is silently ignored and shows no message.
        if (!lib.DriverInitialized)
            return;
        lib.Driver->RefreshSettings();
    });
}

} // extern "C"
