#include "driver/api/DriverLibrary.h"
#include "driver/api/DriverWindows.h"

#include "common/MessageSeam.h"
#include "common/widgets/QtMessageBoxPresenter.h"

namespace qlx::api {
namespace {
// An integrator's program sees the driver's messages as Qt boxes.
const bool qtBoxesInstalled = (useQtMessageBoxes(), true);
}

DriverLibrary& library()
{
    static DriverLibrary state;
    return state;
}

bool requireInit(const char* text, const char* caption)
{
    if (library().DriverInitialized)
        return true;
    showMessage(caption, text);
    return false;
}

void showNoScaleMessage()
{
    showMessage("Error: no scale", "The QLX currently connected to the PC\ris not configured to support a scale\r"
                                   "and cannot process this command");
}

} // namespace qlx::api
