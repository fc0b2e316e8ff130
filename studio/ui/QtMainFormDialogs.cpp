#include "studio/ui/QtMainFormDialogs.h"

#include "studio/ui/MeasurementChartView.h"
#include "studio/ui/MeasurementExecutionWindow.h"
#include "studio/ui/QtAppSettingsDialog.h"
#include "studio/ui/QtConfigurationEditor.h"
#include "studio/ui/UMeasurementProtocolForm.h"

#include <QMainWindow>
#include <QStatusBar>

namespace qlx::studio {

void QtMainFormDialogs::ShowMeasurementExecution(TMeasurementExecutionForm& AExecution)
{
    // The dialog sits at the window's lower left corner, above its status bar,
    // unless it would hide the measurement chart there.
    const QRect frame = FOwner ? FOwner->frameGeometry() : QRect();
    int statusBarHeight = 0;
    if (auto* window = qobject_cast<QMainWindow*>(FOwner.data()))
        statusBarHeight = window->statusBar()->height();
    MeasurementExecutionWindow window(AExecution, FOwner, frame.left(), frame.top() + frame.height() - statusBarHeight);
    // The curve grows in the measurement chart while the dialog is open.
    if (const auto* chart = FOwner ? FOwner->findChild<MeasurementChartView*>() : nullptr; chart && chart->isVisible())
        window.KeepInSight(QRect(chart->mapToGlobal(QPoint(0, 0)), chart->size()));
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
