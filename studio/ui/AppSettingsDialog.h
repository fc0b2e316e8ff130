#pragma once
// The settings dialog "App settings": the title band, the page buttons
// and the page shown, rebuilt whenever the logic switches pages. Closed by
// its close box; every change is already in the settings then.

#include "studio/ui/SwitchButton.h"

#include <QDialog>

namespace qlx::studio {

class TAppSettingsForm;

class AppSettingsDialog final : public QDialog {
    Q_OBJECT
public:
    explicit AppSettingsDialog(TAppSettingsForm& AForm, QWidget* AOwner = nullptr);

    // Re-reads the page buttons and shows the current page.
    void refresh();

    static constexpr int ClientWidth = 511;
    static constexpr int ClientHeight = 404;

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    TAppSettingsForm& FForm;
    TSwitchList FPageButtons;
    QWidget* PnlFrameContainer = nullptr;
    QWidget* FPage = nullptr;
    const void* FPageFrame = nullptr; // the logic's frame that FPage renders
};

} // namespace qlx::studio
