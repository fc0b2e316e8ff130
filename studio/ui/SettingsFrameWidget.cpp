/*
 * Lays out the settings page at fixed pixel positions. It holds labels, three switches for where
 * application data lives, a label with the custom directory path, and an on/off pair for linear
 * regression. Each switch is registered through addSwitch with its TSettingsFrame state and
 * handler, so a click runs the handler and then refresh. refresh copies the frame's switch states,
 * label visibility and path back into the widgets.
 */
#include "studio/ui/SettingsFrameWidget.h"

#include "studio/ui/PathLabel.h"

#include <QLabel>

namespace qlx::studio {

SettingsFrameWidget::SettingsFrameWidget(TSettingsFrame& AFrame, QWidget* AParent)
    : SettingsPage(AFrame, QStringLiteral("SettingsFrame"), AParent)
{
    PlacedLabel(this, QStringLiteral("LblApplicationDataDirectory"), QStringLiteral("Application data directory"),
                {16, 14});
    // The three data-directory switches share one handler, which receives the state of the clicked
    // button; they sit 71 px apart on one row.
    addSwitch(QStringLiteral("SpeedButtonSharedApplicationDataDirectory"), QStringLiteral("Shared"),
              QStringLiteral("Use all users documents folder as application data directory"), {16, 38},
              FFrame.SpeedButtonSharedApplicationDataDirectory, &TSettingsFrame::SwitchApplicationDataDirectory);
    addSwitch(QStringLiteral("SpeedButtonUserApplicationDataDirectory"), QStringLiteral("User"),
              QStringLiteral("Use current users documents folder as application data directory"), {87, 38},
              FFrame.SpeedButtonUserApplicationDataDirectory, &TSettingsFrame::SwitchApplicationDataDirectory);
    addSwitch(QStringLiteral("SpeedButtonCustomApplicationDataDirectory"), QStringLiteral("Custom"),
              QStringLiteral("Use custom folder as application data directory"), {158, 38},
              FFrame.SpeedButtonCustomApplicationDataDirectory, &TSettingsFrame::SwitchApplicationDataDirectory);
    LblCustomApplicationDataDirectoryDesc = PlacedLabel(this, QStringLiteral("LblCustomApplicationDataDirectoryDesc"),
                                                        QStringLiteral("Custom directory:"), {233, 44});
    // Created without a parent and then parented to the page, so Qt deletes it with the page. It
    // sits under its description label.
    LblCustomApplicationDataDirectory = new PathLabel(QStringLiteral("LblCustomApplicationDataDirectory"), 268);
    LblCustomApplicationDataDirectory->setParent(this);
    LblCustomApplicationDataDirectory->move(233, 70);

    PlacedLabel(this, QStringLiteral("LblShowLinearRegression"), QStringLiteral("Show linear regression"), {16, 124});
    // The regression pair shares SwitchShowLinearRegression in the same way.
    addSwitch(QStringLiteral("SpeedButtonShowLinearRegressionOn"), QStringLiteral("on"),
              QStringLiteral("Switch showing of linear regression on"), {16, 148},
              FFrame.SpeedButtonShowLinearRegressionOn, &TSettingsFrame::SwitchShowLinearRegression);
    addSwitch(QStringLiteral("SpeedButtonShowLinearRegressionOff"), QStringLiteral("off"),
              QStringLiteral("Switch showing of linear regression off"), {87, 148},
              FFrame.SpeedButtonShowLinearRegressionOff, &TSettingsFrame::SwitchShowLinearRegression);
    // Shows the frame's initial state before any click.
    refresh();
}

void SettingsFrameWidget::refresh()
{
    // Passes the list of button and state pairs collected by addSwitch.
    RenderSwitches(FSwitches);
    // The custom directory's description and its path are shown or hidden as the frame says, each
    // on its own flag.
    LblCustomApplicationDataDirectoryDesc->setVisible(FFrame.LblCustomApplicationDataDirectoryDesc.Visible);
    LblCustomApplicationDataDirectory->setVisible(FFrame.LblCustomApplicationDataDirectory.Visible);
    LblCustomApplicationDataDirectory->SetPath(FFrame.LblCustomApplicationDataDirectory.Caption);
}

} // namespace qlx::studio
