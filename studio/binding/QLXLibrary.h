#pragma once
// The driver library, loaded at run time: its module handle, its load state
// and the table of the 22 driver functions the workbench calls. Loaded once
// when the program starts, before any window; freed when it ends, after the
// TQLX object is gone.

#include "driver/api/qlx_dll.h"

#include <QLibrary>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace qlx::studio {

enum TLibraryLoadState : std::uint8_t {
    lsNotLoaded = 0,       // before the attempt and after unloading
    lsLoaded = 1,          // all 22 functions resolved (the optional ones when present)
    lsLoadFailed = 2,      // the library could not be loaded
    lsFunctionMissing = 3, // loaded, but a function is missing
};

// One entry per bound function, with the signature the library exports.
struct TQLXFunctions {
    decltype(&::QLXInit) QLXInit = nullptr;
    decltype(&::QLXSetup) QLXSetup = nullptr;
    decltype(&::QLXStatus) QLXStatus = nullptr;
    decltype(&::QLXBitStatus) QLXBitStatus = nullptr;
    decltype(&::QLXBack) QLXBack = nullptr;
    decltype(&::QLXQuit) QLXQuit = nullptr;
    decltype(&::QLXCancel) QLXCancel = nullptr;
    decltype(&::QLXReadMaxFirmness) QLXReadMaxFirmness = nullptr;
    decltype(&::QLXReadLastFirmness) QLXReadLastFirmness = nullptr;
    decltype(&::QLXReadEnergy) QLXReadEnergy = nullptr;
    decltype(&::QLXDoFirmnessReading) QLXDoFirmnessReading = nullptr;
    decltype(&::QLXDoFirmnessAndMass) QLXDoFirmnessAndMass = nullptr;
    decltype(&::QLXDoAutoFirmnessReading) QLXDoAutoFirmnessReading = nullptr;
    decltype(&::QLXMeasureSpeed) QLXMeasureSpeed = nullptr;
    decltype(&::QLXMeasureDistance) QLXMeasureDistance = nullptr;
    decltype(&::QLXReadSize) QLXReadSize = nullptr;
    decltype(&::QLXDoMassReading) QLXDoMassReading = nullptr;
    decltype(&::QLXCancelMass) QLXCancelMass = nullptr;
    decltype(&::QLXZeroScale) QLXZeroScale = nullptr;
    decltype(&::QLXReadMass) QLXReadMass = nullptr;
    decltype(&::QLXGetCoordCnt) QLXGetCoordCnt = nullptr;
    decltype(&::QLXGetGraphCoord) QLXGetGraphCoord = nullptr;
    // Optional: null when the library has no running curve (an older one).
    decltype(&::QLXLiveSampleCount) QLXLiveSampleCount = nullptr;
    decltype(&::QLXGetLiveSamples) QLXGetLiveSamples = nullptr;
    // Optional: null when the library does not name the instrument (an older one).
    decltype(&::QLXInstrumentVersion) QLXInstrumentVersion = nullptr;
};

// The 22 exported names, in the order they are resolved.
extern const std::array<const char*, 22> QLXFunctionNames;

// "libqlx_dll.so" on Linux, "qlx_dll.dll" on Windows: the name messages tell.
QString QLXLibraryFileName();
// The library files the program tries, in order: its own folder (a build, a
// Windows installation), then the library folder of the installation it
// belongs to (on Linux the runtime name with its major version,
// libqlx_dll.so.1, which is what a runtime package holds).
QStringList QLXLibraryLocations(const QString& AProgramFolder);
// The name the platform's library search is asked for when no location holds
// the library (an installed system's runtime name on Linux).
QString QLXLibrarySearchName();

class TQLXLibrary {
public:
    TQLXLibrary() = default;
    TQLXLibrary(const TQLXLibrary&) = delete;
    TQLXLibrary& operator=(const TQLXLibrary&) = delete;

    // The first of QLXLibraryLocations that exists, else QLXLibrarySearchName
    // through the platform's library search.
    void Load();
    // The given file (tests, a program pointed at another build).
    void LoadFrom(const QString& AFilePath);
    // Frees a loaded library: state 0, the table empty.
    void Unload();

    TLibraryLoadState LibraryLoadState() const { return FLibraryLoadState; }
    const TQLXFunctions& Functions() const { return FFunctions; }
    // Why the last load ended in state 2 or 3, e.g. "Address of QLXZeroScale
    // not found". Never shown to the user; start-up tells the state.
    QString LoadError() const { return FLoadError; }
    QString LoadedFileName() const { return FLibraryHandle.fileName(); }
    // The loaded library's version as its file tells it (QLXLibraryVersion.h);
    // empty when it names none or no library is loaded.
    QString LibraryVersion() const;

private:
    void Resolve();

    QLibrary FLibraryHandle;
    TLibraryLoadState FLibraryLoadState = lsNotLoaded;
    TQLXFunctions FFunctions;
    QString FLoadError;
};

// The program's one driver library.
TQLXLibrary& QLXLibrary();

} // namespace qlx::studio
