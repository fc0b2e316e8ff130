/*
 * Holds the one DriverLibrary, made at first call, and the two messages with which exported
 * functions refuse work.
 */
#include "driver/api/DriverLibrary.h"
#include "driver/api/DriverWindows.h"

#include "common/MessageSeam.h"

namespace qlx::api {

DriverLibrary& library()
{
    static DriverLibrary state;
    return state;
}

bool requireInit(const char* text, const char* caption)
{
    if (library().DriverInitialized)
        return true;
    // The answer is ignored; the caller only learns false.
    showMessage(caption, text);
    return false;
}

void showNoScaleMessage()
{
    // Lines of the text are broken with carriage returns.
    showMessage("Error: no scale", "The QLX currently connected to the PC\ris not configured to support a scale\r"
                                   "and cannot process this command");
}

} // namespace qlx::api
