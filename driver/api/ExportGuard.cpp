#include "driver/api/ExportGuard.h"

#include "common/widgets/QtMessageBoxPresenter.h"

#include <QApplication>
#include <QThread>

namespace qlx::api {
namespace {
bool ownApplication = false;

// A box needs an application object; a message before QLXInit makes it.
class LibraryBoxPresenter final : public IMessagePresenter {
public:
    MessageAnswer present(const UserMessage& message) override
    {
        ensureApplication();
        return box_.present(message);
    }

private:
    QtMessageBoxPresenter box_;
};

} // namespace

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

void useLibraryMessageBoxes()
{
    // A function-local static: installed once, at first use, whatever order
    // the library's and the message seam's globals were initialised in.
    static const bool installed = [] {
        useQtMessageBoxes(); // the Qt boxes and the application's beep
        setInteractivePresenterFactory([] { return std::make_shared<LibraryBoxPresenter>(); });
        return true;
    }();
    (void)installed;
}

} // namespace qlx::api
