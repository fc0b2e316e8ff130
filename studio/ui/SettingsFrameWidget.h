#pragma once
// The "Settings" page (511 x 297): renders a TSettingsFrame and forwards
// the clicks of its switch buttons.

#include "studio/ui/SwitchButton.h"

#include <QWidget>

class QLabel;

namespace qlx::studio {

class PathLabel;
class TSettingsFrame;

class SettingsFrameWidget final : public QWidget {
public:
    explicit SettingsFrameWidget(TSettingsFrame& AFrame, QWidget* AParent = nullptr);
    void refresh();

private:
    void addSwitch(const QString& AName, const QString& ACaption, const QString& AHint, QPoint APosition,
                   TSpeedButtonControl& AState, void (TSettingsFrame::*AHandler)(TSpeedButtonControl&));

    TSettingsFrame& FFrame;
    TSwitchList FSwitches;
    QLabel* LblCustomApplicationDataDirectoryDesc = nullptr;
    PathLabel* LblCustomApplicationDataDirectory = nullptr;
};

} // namespace qlx::studio
