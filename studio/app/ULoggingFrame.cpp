/*
 * Mirrors the logging settings in a label and five buttons, and writes every change straight back
 * into the settings object. The constructor reads the folder, the on/off flag and the split option
 * once. After that, the handlers keep the buttons and the settings in step. The three split
 * buttons follow the logging switch: they are disabled while logging is off, and clicks on them
 * are then ignored.
 */
#include "studio/app/ULoggingFrame.h"

#include "studio/app/ExistingFolder.h"
#include "studio/app/IFileDialogs.h"
#include "studio/app/IFileManager.h"
#include "studio/app/UQLXStudioSettings.h"

#include <QDir>
#include <QFileInfo>

namespace qlx::studio {

TLoggingFrame::TLoggingFrame(TQLXStudioSettings& AQLXStudioSettings, IFolderPicker& AFileOpenDialog,
                             IFileManager& AFileManager)
    : FQLXStudioSettings(AQLXStudioSettings), FileOpenDialog(AFileOpenDialog), FFileManager(AFileManager)
{
    LblLoggingDirectory.Caption = FQLXStudioSettings.LoggingDirectory();
    SpeedButtonLogExperimentsOn.Down = FQLXStudioSettings.LogExperiments();
    SpeedButtonLogExperimentsOff.Down = !FQLXStudioSettings.LogExperiments();
    // This is the same rule SwitchLogExperiments applies: the split buttons are usable only while
    // logging is on.
    EnableSplitButtons(FQLXStudioSettings.LogExperiments());
    // Another stored value presses none of the three.
    const std::int32_t split = FQLXStudioSettings.SplitBatchesOption();
    SpeedButtonSplitBatchesOff.Down = split == sboOff;
    SpeedButtonSplitBatchesWithTimestamp.Down = split == sboTimestamp;
    SpeedButtonSplitBatchesWithDeliveryCode.Down = split == sboDeliveryCode;
}

void TLoggingFrame::EnableSplitButtons(bool AEnabled)
{
    SpeedButtonSplitBatchesOff.Enabled = AEnabled;
    SpeedButtonSplitBatchesWithTimestamp.Enabled = AEnabled;
    SpeedButtonSplitBatchesWithDeliveryCode.Enabled = AEnabled;
}

void TLoggingFrame::BitBtnSelectLoggingDirectoryClick()
{
    const std::optional<QString> chosen =
        FileOpenDialog.PickFolder(QStringLiteral("Please select logging directory"), FQLXStudioSettings.LoggingDirectory());
    // A cancelled or empty pick leaves both the setting and the label unchanged.
    if (!chosen || chosen->isEmpty())
        return;
    FQLXStudioSettings.SetLoggingDirectory(*chosen);
    LblLoggingDirectory.Caption = *chosen;
}

void TLoggingFrame::LblLoggingDirectoryClick()
{
    // An empty result means there is nothing to show, and the file manager is not asked.
    const QString folder = NearestExistingFolder(FQLXStudioSettings.LoggingDirectory());
    if (!folder.isEmpty())
        FFileManager.ShowFolder(folder);
}

void TLoggingFrame::SwitchLogExperiments(TSpeedButtonControl& Sender)
{
    // PressGroupButton decides which of the pair is down. The setting is then read from the On
    // button's state, not from which button was clicked.
    PressGroupButton(Sender, {&SpeedButtonLogExperimentsOn, &SpeedButtonLogExperimentsOff});
    FQLXStudioSettings.SetLogExperiments(SpeedButtonLogExperimentsOn.Down);
    EnableSplitButtons(SpeedButtonLogExperimentsOn.Down);
}

void TLoggingFrame::SwitchSplitBatches(TSpeedButtonControl& Sender)
{
    // A click on a disabled split button changes neither the buttons nor the stored option.
    if (!Sender.Enabled)
        return;
    PressGroupButton(Sender, {&SpeedButtonSplitBatchesOff, &SpeedButtonSplitBatchesWithTimestamp,
                              &SpeedButtonSplitBatchesWithDeliveryCode});
    // When no split button ends up pressed, the stored option is left as it was.
    if (SpeedButtonSplitBatchesOff.Down)
        FQLXStudioSettings.SetSplitBatchesOption(sboOff);
    else if (SpeedButtonSplitBatchesWithTimestamp.Down)
        FQLXStudioSettings.SetSplitBatchesOption(sboTimestamp);
    else if (SpeedButtonSplitBatchesWithDeliveryCode.Down)
        FQLXStudioSettings.SetSplitBatchesOption(sboDeliveryCode);
}

} // namespace qlx::studio
