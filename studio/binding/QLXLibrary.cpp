/*
 * Loads the driver library at run time and fills a table of typed function pointers from its
 * exports. Load tries the candidate paths in order and otherwise falls back to the platform
 * search. LoadFrom first unloads any earlier library, then Resolve walks the required bindings in
 * order, throwing at the first missing export, and binds the optional ones only where present.
 * Each binding pairs an export name with an Assign instantiation that casts the untyped address to
 * the exact pointer type of its table member. QLXLibrary() hands out one function-local instance
 * for the whole program.
 */
#include "studio/binding/QLXLibrary.h"

#include "studio/binding/QLXLibraryVersion.h"
#include "studio/model/QLXError.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <type_traits>

namespace qlx::studio {
namespace {

// Instantiated once per table member, so a single plain function pointer in TBinding can store
// into any member with its own signature.
template <auto Member>
void Assign(TQLXFunctions& AFunctions, QFunctionPointer AAddress)
{
    using Pointer = std::remove_reference_t<decltype(AFunctions.*Member)>;
    // The cast is correct only if the export's real signature matches the member's declared type.
    AFunctions.*Member = reinterpret_cast<Pointer>(AAddress);
}

struct TBinding {
    const char* name;
    void (*assign)(TQLXFunctions&, QFunctionPointer);
};

// The resolving order matters: a library that lacks a function keeps the
// entries before it.
const TBinding Bindings[] = {
    {"QLXInit", &Assign<&TQLXFunctions::QLXInit>},
    {"QLXSetup", &Assign<&TQLXFunctions::QLXSetup>},
    {"QLXStatus", &Assign<&TQLXFunctions::QLXStatus>},
    {"QLXBitStatus", &Assign<&TQLXFunctions::QLXBitStatus>},
    {"QLXBack", &Assign<&TQLXFunctions::QLXBack>},
    {"QLXQuit", &Assign<&TQLXFunctions::QLXQuit>},
    {"QLXCancel", &Assign<&TQLXFunctions::QLXCancel>},
    {"QLXReadMaxFirmness", &Assign<&TQLXFunctions::QLXReadMaxFirmness>},
    {"QLXReadLastFirmness", &Assign<&TQLXFunctions::QLXReadLastFirmness>},
    {"QLXReadEnergy", &Assign<&TQLXFunctions::QLXReadEnergy>},
    {"QLXDoFirmnessReading", &Assign<&TQLXFunctions::QLXDoFirmnessReading>},
    {"QLXDoFirmnessAndMass", &Assign<&TQLXFunctions::QLXDoFirmnessAndMass>},
    {"QLXDoAutoFirmnessReading", &Assign<&TQLXFunctions::QLXDoAutoFirmnessReading>},
    {"QLXMeasureSpeed", &Assign<&TQLXFunctions::QLXMeasureSpeed>},
    {"QLXMeasureDistance", &Assign<&TQLXFunctions::QLXMeasureDistance>},
    {"QLXReadSize", &Assign<&TQLXFunctions::QLXReadSize>},
    {"QLXDoMassReading", &Assign<&TQLXFunctions::QLXDoMassReading>},
    {"QLXCancelMass", &Assign<&TQLXFunctions::QLXCancelMass>},
    {"QLXZeroScale", &Assign<&TQLXFunctions::QLXZeroScale>},
    {"QLXReadMass", &Assign<&TQLXFunctions::QLXReadMass>},
    {"QLXGetCoordCnt", &Assign<&TQLXFunctions::QLXGetCoordCnt>},
    {"QLXGetGraphCoord", &Assign<&TQLXFunctions::QLXGetGraphCoord>},
};
// Keeps the required list and the 22-entry QLXFunctionNames array the same length; adding a
// required binding means changing both.
static_assert(std::size(Bindings) == 22);

// The running curve and the instrument's version came later: a library
// without them still loads; the workbench measures without drawing the curve
// as it grows, and keeps its series without the instrument's model.
const TBinding OptionalBindings[] = {
    {"QLXLiveSampleCount", &Assign<&TQLXFunctions::QLXLiveSampleCount>},
    {"QLXGetLiveSamples", &Assign<&TQLXFunctions::QLXGetLiveSamples>},
    {"QLXInstrumentVersion", &Assign<&TQLXFunctions::QLXInstrumentVersion>},
};

} // namespace

// Copies the names from Bindings at static initialization, so QLXFunctionNames lists them in
// resolving order. Bindings is defined earlier in this file and is therefore initialized first.
const std::array<const char*, 22> QLXFunctionNames = [] {
    std::array<const char*, 22> names{};
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = Bindings[i].name;
    return names;
}();

void TQLXLibrary::Load()
{
    for (const QString& location : QLXLibraryLocations(QCoreApplication::applicationDirPath())) {
        if (QFileInfo::exists(location)) {
            LoadFrom(location);
            return;
        }
    }
    LoadFrom(QLXLibrarySearchName());
}

void TQLXLibrary::LoadFrom(const QString& AFilePath)
{
    // Clears the state and the table first, so a failed load never leaves pointers into a previous
    // library.
    Unload();
    FLoadError.clear();
    FLibraryHandle.setFileName(AFilePath);
    if (!FLibraryHandle.load()) {
        // The table stays empty here, because Unload already reset it.
        FLibraryLoadState = lsLoadFailed;
        FLoadError = FLibraryHandle.errorString();
        return;
    }
    try {
        Resolve();
        FLibraryLoadState = lsLoaded;
    } catch (const EQLXError& error) {
        // The entries resolved so far stay, and so does the library.
        FLibraryLoadState = lsFunctionMissing;
        FLoadError = error.Message();
    }
}

void TQLXLibrary::Resolve()
{
    for (const TBinding& binding : Bindings) {
        const QFunctionPointer address = FLibraryHandle.resolve(binding.name);
        if (!address)
            throw EQLXError(QStringLiteral("Address of %1 not found").arg(QLatin1String(binding.name)));
        binding.assign(FFunctions, address);
    }
    // An optional export that is missing leaves its entry null, and the state can still become
    // lsLoaded.
    for (const TBinding& binding : OptionalBindings) {
        if (const QFunctionPointer address = FLibraryHandle.resolve(binding.name))
            binding.assign(FFunctions, address);
    }
}

void TQLXLibrary::Unload()
{
    if (FLibraryHandle.isLoaded())
        FLibraryHandle.unload();
    FLibraryLoadState = lsNotLoaded;
    // Value-initializing resets every entry to null, the optional ones included.
    FFunctions = TQLXFunctions{};
}

QString TQLXLibrary::LibraryVersion() const
{
    // Any function of the library leads to its file; the first resolved.
    return LibraryFileVersion(reinterpret_cast<QFunctionPointer>(FFunctions.QLXInit));
}

TQLXLibrary& QLXLibrary()
{
    // Built on the first call, with thread-safe initialization, and destroyed at program exit.
    static TQLXLibrary library;
    return library;
}

} // namespace qlx::studio
