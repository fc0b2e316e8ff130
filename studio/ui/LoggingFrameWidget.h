#pragma once
// The "Logging" page (511 x 297): renders a TLoggingFrame and forwards the
// clicks of its buttons and of the logging path.

#include "studio/ui/SwitchButton.h"

#include <QWidget>


namespace qlx::studio {

class PathLabel;
class TLoggingFrame;

class LoggingFrameWidget final : public QWidget {
public:
    explicit LoggingFrameWidget(TLoggingFrame& AFrame, QWidget* AParent = nullptr);
    void refresh();

private:
    void addSwitch(const QString& AName, const QString& ACaption, const QString& AHint, QPoint APosition,
                   TSpeedButtonControl& AState, void (TLoggingFrame::*AHandler)(TSpeedButtonControl&));

    TLoggingFrame& FFrame;
    TSwitchList FSwitches;
    PathLabel* LblLoggingDirectory = nullptr;
};

} // namespace qlx::studio
