// The running curve, for clients on any thread: no message, no wait.
#include "driver/api/DriverLibrary.h"
#include "driver/api/qlx_dll.h"

#include <mutex>

using namespace qlx;
using namespace qlx::api;

extern "C" {

QLX_API int32_t QLX_CALL QLXLiveSampleCount(int32_t* sequence)
{
    return guarded<int32_t>(-1, [sequence]() -> int32_t {
        DriverLibrary& lib = library();
        // Held as the status word holds it: QLXQuit never ends the driver midway.
        std::shared_lock lock(lib.lifetime);
        if (!lib.DriverInitialized)
            return -1;
        const driver::LiveCurve::Position position = lib.Live.position();
        if (sequence)
            *sequence = position.sequence;
        return position.count;
    });
}

QLX_API int32_t QLX_CALL QLXGetLiveSamples(int32_t sequence, int32_t first, float* deflection, float* force,
                                           int32_t size)
{
    return guarded<int32_t>(-1, [=]() -> int32_t {
        DriverLibrary& lib = library();
        // Held as the status word holds it: QLXQuit never ends the driver midway.
        std::shared_lock lock(lib.lifetime);
        if (!lib.DriverInitialized)
            return -1;
        return lib.Live.copy(sequence, first, deflection, force, size);
    });
}

} // extern "C"
