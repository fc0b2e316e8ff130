#include "studio/ui/QtMainFormDialogs.h"

#include "studio/ui/MeasurementExecutionWindow.h"
#include "studio/ui/QtAppSettingsDialog.h"
#include "studio/ui/QtConfigurationEditor.h"
#include "studio/ui/UMeasurementProtocolForm.h"

#include <QMainWindow>
#include <QStatusBar>

namespace qlx::studio {

void QtMainFormDialogs::ShowMeasurementExecution(TMeasurementExecutionForm& AExecution)
{
    // The dialog sits at the window's lower left corner, above its status bar.
    const QRect frame = FOwner ? FOwner->frameGeometry() : QRect();
    int statusBarHeight = 0;
    if (auto* window = qobject_cast<QMainWindow*>(FOwner.data()))
        statusBarHeight = window->statusBar()->height();
    MeasurementExecutionWindow window(AExecution, FOwner, frame.left(), frame.top() + frame.height() - statusBarHeight);
    window.exec();
}

void QtMainFormDialogs::ShowProtocol(const QStringList& AProtocol)
{
    TMeasurementProtocolForm protocol(FOwner);
    protocol.ShowModal(AProtocol);
}

std::unique_ptr<IConfigurationEditor> QtMainFormDialogs::CreateConfigurationEditor(const TClassRegister& AClassRegister)
{
    return std::make_unique<QtConfigurationEditor>(AClassRegister, FOwner);
}

void QtMainFormDialogs::ShowAppSettings(TQLXStudioSettings& AQLXStudioSettings, const QString& AAppSettingsFolder)
{
    QtAppSettingsDialog(FOwner).ShowModal(AQLXStudioSettings, AAppSettingsFolder);
}

} // namespace qlx::studio
