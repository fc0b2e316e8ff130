/*
 * Builds the App settings dialog from a TAppSettingsForm and keeps it in step with that form. Each
 * page button calls the form's FrameSelectionClick and then refresh. refresh repaints the buttons
 * from the form's switch states and replaces the page widget only when the form's current frame
 * has changed.
 */
#include "studio/ui/AppSettingsDialog.h"

#include "studio/app/UAppSettingsForm.h"
#include "studio/ui/DialogBands.h"
#include "studio/ui/FocusedButtonKeys.h"
#include "studio/ui/HistoryFrameWidget.h"
#include "studio/ui/LoggingFrameWidget.h"
#include "studio/ui/SettingsFrameWidget.h"

#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

namespace qlx::studio {

AppSettingsDialog::AppSettingsDialog(TAppSettingsForm& AForm, QWidget* AOwner)
    : QDialog(AOwner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
    , FForm(AForm)
{
    setObjectName(QStringLiteral("AppSettingsForm"));
    setWindowTitle(QStringLiteral("App settings"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The title band takes what the buttons (65) and the page (297) leave: 404 - 297 - 65 = 42
    // pixels.
    layout->addWidget(TitleBand(QStringLiteral("PnlTitle"), QStringLiteral("LblTitle"), QStringLiteral("APP SETTINGS"),
                                ClientHeight - 297 - 65));

    auto* pages = new QHBoxLayout;
    pages->setContentsMargins(0, 0, 0, 0);
    pages->setSpacing(0);
    for (const auto& [name, caption, state] :
         {std::tuple{QStringLiteral("SpdBtnSettings"), QStringLiteral("Settings"), &FForm.SpdBtnSettings},
          std::tuple{QStringLiteral("SpdBtnLogging"), QStringLiteral("Logging"), &FForm.SpdBtnLogging},
          std::tuple{QStringLiteral("SpdBtnHistory"), QStringLiteral("History"), &FForm.SpdBtnHistory}}) {
        QPushButton* button = SwitchButton(name, caption, {}, {129, 65});
        // Each button keeps a pointer to its own switch state in the form, and refresh runs after
        // the form has switched.
        connect(button, &QPushButton::clicked, this, [this, state = state] {
            FForm.FrameSelectionClick(*state);
            refresh();
        });
        FPageButtons.append({button, state});
        pages->addWidget(button);
    }
    pages->addStretch(1);
    layout->addLayout(pages);

    PnlFrameContainer = new QWidget;
    PnlFrameContainer->setObjectName(QStringLiteral("PnlFrameContainer"));
    PnlFrameContainer->setFixedSize(ClientWidth, 297);
    layout->addWidget(PnlFrameContainer);
    setFixedSize(ClientWidth, ClientHeight);
    FocusedButtonKeys::Install(this);
    refresh();
}

void AppSettingsDialog::refresh()
{
    RenderSwitches(FPageButtons);
    // The frame the form holds decides the page, checked as settings, then history, else logging;
    // its address identifies it.
    const void* frame = FForm.SettingsFrame()  ? static_cast<const void*>(FForm.SettingsFrame())
                        : FForm.HistoryFrame() ? static_cast<const void*>(FForm.HistoryFrame())
                                               : static_cast<const void*>(FForm.LoggingFrame());
    // The same frame keeps its widget, so a click on the shown page's button does not rebuild the
    // page.
    if (frame == FPageFrame)
        return;
    // The old page is deleted before its replacement is made in the container; on the first call
    // FPage is null.
    delete FPage;
    if (TSettingsFrame* settings = FForm.SettingsFrame())
        FPage = new SettingsFrameWidget(*settings, PnlFrameContainer);
    else if (THistoryFrame* history = FForm.HistoryFrame())
        FPage = new HistoryFrameWidget(*history, PnlFrameContainer);
    else
        FPage = new LoggingFrameWidget(*FForm.LoggingFrame(), PnlFrameContainer);
    FPageFrame = frame;
    // A child added to a widget that is already shown stays hidden until it is shown itself.
    FPage->show();
}

void AppSettingsDialog::showEvent(QShowEvent* AEvent)
{
    QDialog::showEvent(AEvent);
    // Centres the dialog on its screen's available area once the base class has handled the event.
    if (screen())
        move(screen()->availableGeometry().center() - rect().center());
}

} // namespace qlx::studio
