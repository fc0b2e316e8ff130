#pragma once
// What the two pages of the settings dialog share: their size, the frame of
// logic they render and switch buttons that forward to its handlers.

#include "studio/ui/SwitchButton.h"

#include <QWidget>
#include <functional>

namespace qlx::studio {

template <class TFrame>
class SettingsPage : public QWidget {
public:
    // Re-reads the frame's state.
    virtual void refresh() = 0;

protected:
    SettingsPage(TFrame& AFrame, const QString& AObjectName, QWidget* AParent)
        : QWidget(AParent), FFrame(AFrame)
    {
        setObjectName(AObjectName);
        setFixedSize(511, 297);
    }

    // A switch at a fixed place: a click runs the handler with the button's
    // state, then the page re-reads the frame.
    void addSwitch(const QString& AName, const QString& ACaption, const QString& AHint, QPoint APosition,
                   TSpeedButtonControl& AState, void (TFrame::*AHandler)(TSpeedButtonControl&))
    {
        QPushButton* button = PlacedSwitch(this, AName, ACaption, AHint, APosition, [this, &AState, AHandler] {
            // Not (FFrame.*AHandler)(AState): GCC 12's vptr check of that
            // form reads a stale stack address under the sanitizers.
            std::invoke(AHandler, FFrame, AState);
            refresh();
        });
        FSwitches.append({button, &AState});
    }

    TFrame& FFrame;
    TSwitchList FSwitches;
};

} // namespace qlx::studio
