#include "driver/api/ExportGuard.h"

#include <QApplication>
#include <QThread>

namespace qlx::api {
namespace {
bool ownApplication = false;
}

void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    // A plain C client on a machine without a display still gets its windows, offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "qlx_dll";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv); // lives as long as the process
    ownApplication = true;
}

void pumpEvents()
{
    if (ownApplication && QThread::currentThread() == QCoreApplication::instance()->thread())
        QCoreApplication::processEvents();
}

} // namespace qlx::api
