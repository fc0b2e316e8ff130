// The instrument of the current login, for clients on any thread: no message, no wait.
#include "driver/api/DriverLibrary.h"
#include "driver/api/qlx_dll.h"

#include "driver/protocol/ModelTable.h"

#include <algorithm>
#include <cstring>
#include <mutex>

using namespace qlx;
using namespace qlx::api;

extern "C" {

QLX_API int32_t QLX_CALL QLXInstrumentVersion(int32_t* generation, int32_t* model, char* name, int32_t nameSize)
{
    return guarded<int32_t>(-1, [=]() -> int32_t {
        if (!generation || !model || nameSize < 0 || (!name && nameSize > 0))
            return -1;
        driver::InstrumentIdentity::Numbers numbers;
        {
            DriverLibrary& lib = library();
            // Held as the status word holds it: QLXQuit never ends the driver midway.
            std::shared_lock lock(lib.lifetime);
            if (lib.DriverInitialized)
                numbers = lib.Instrument.numbers();
        }
        *generation = numbers.generation;
        *model = numbers.model;
        if (nameSize > 0) {
            // ", RV-31" in the table; the name alone for the client.
            const QByteArray listed =
                numbers.generation > 0 ? driver::identifyModel(numbers.generation, numbers.model).name.toLatin1()
                                       : QByteArray();
            const QByteArray text = listed.startsWith(", ") ? listed.mid(2) : listed;
            const auto length = std::min<qsizetype>(text.size(), nameSize - 1);
            std::memcpy(name, text.constData(), size_t(length));
            name[length] = '\0';
        }
        return numbers.generation > 0 ? 1 : 0;
    });
}

} // extern "C"
