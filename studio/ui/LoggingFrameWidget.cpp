/*
 * Builds the Logging settings page from widgets at fixed pixel positions over a TLoggingFrame. It
 * has a path label and a Select button for the logging directory, plus two groups of switch
 * buttons: one for experiment logging and one for how batches are split. Every click calls the
 * frame's handler and then refresh(), which redraws the switches and the path from the frame. The
 * page therefore shows only what the frame holds after each handler.
 */
#include "studio/ui/LoggingFrameWidget.h"

#include "studio/ui/PathLabel.h"

namespace qlx::studio {

LoggingFrameWidget::LoggingFrameWidget(TLoggingFrame& AFrame, QWidget* AParent)
    : SettingsPage(AFrame, QStringLiteral("LoggingFrame"), AParent)
{
    PlacedLabel(this, QStringLiteral("LblLoggingDirectoryDesc"), QStringLiteral("Logging directory:"), {16, 14});
    // A click on the path label goes to the frame's handler; refresh then shows the caption the
    // handler left.
    LblLoggingDirectory = new PathLabel(QStringLiteral("LblLoggingDirectory"), 393, [this] {
        FFrame.LblLoggingDirectoryClick();
        refresh();
    });
    LblLoggingDirectory->setParent(this);
    LblLoggingDirectory->move(16, 44);
    // Select does the same as a click on the path; after the frame's handler, the new directory is
    // read back by refresh.
    auto* select = new QPushButton(QStringLiteral("Select"), this);
    select->setObjectName(QStringLiteral("BitBtnSelectLoggingDirectory"));
    select->setToolTip(QStringLiteral("Select logging directory"));
    select->setAutoDefault(false);
    select->setGeometry(420, 36, 75, 34);
    connect(select, &QPushButton::clicked, this, [this] {
        FFrame.BitBtnSelectLoggingDirectoryClick();
        refresh();
    });

    PlacedLabel(this, QStringLiteral("LblLogExperiments"), QStringLiteral("Log experiments"), {16, 96});
    // On and Off share one frame handler; which of the two shows as pressed comes from the frame's
    // state, read back in refresh.
    addSwitch(QStringLiteral("SpeedButtonLogExperimentsOn"), QStringLiteral("On"),
              QStringLiteral("Switch log experiments on"), {16, 120}, FFrame.SpeedButtonLogExperimentsOn,
              &TLoggingFrame::SwitchLogExperiments);
    addSwitch(QStringLiteral("SpeedButtonLogExperimentsOff"), QStringLiteral("Off"),
              QStringLiteral("Switch logging of experiments off"), {87, 120}, FFrame.SpeedButtonLogExperimentsOff,
              &TLoggingFrame::SwitchLogExperiments);

    PlacedLabel(this, QStringLiteral("LblSplitBatches"), QStringLiteral("Split batches by"), {200, 96});
    // The three split switches also share one handler, SwitchSplitBatches.
    addSwitch(QStringLiteral("SpeedButtonSplitBatchesOff"), QStringLiteral("Off"),
              QStringLiteral("Do not split batches"), {200, 120}, FFrame.SpeedButtonSplitBatchesOff,
              &TLoggingFrame::SwitchSplitBatches);
    addSwitch(QStringLiteral("SpeedButtonSplitBatchesWithTimestamp"), QStringLiteral("Time\nstamp"),
              QStringLiteral("Split batches into folders according to their start time"), {271, 120},
              FFrame.SpeedButtonSplitBatchesWithTimestamp, &TLoggingFrame::SwitchSplitBatches);
    addSwitch(QStringLiteral("SpeedButtonSplitBatchesWithDeliveryCode"), QStringLiteral("Delivery\ncode"),
              QStringLiteral("Split batches into folders according to their delivery code"), {342, 120},
              FFrame.SpeedButtonSplitBatchesWithDeliveryCode, &TLoggingFrame::SwitchSplitBatches);
    // Draws the frame's starting state once all widgets exist.
    refresh();
}

void LoggingFrameWidget::refresh()
{
    RenderSwitches(FSwitches);
    // The path is taken from the frame's label caption, not from a field of this page.
    LblLoggingDirectory->SetPath(FFrame.LblLoggingDirectory.Caption);
}

} // namespace qlx::studio
