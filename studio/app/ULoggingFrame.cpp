#include "studio/app/ULoggingFrame.h"

#include "studio/app/IFileDialogs.h"
#include "studio/app/IFileManager.h"
#include "studio/app/UQLXStudioSettings.h"

#include <QDir>
#include <QFileInfo>

namespace qlx::studio {
namespace {

// The folder itself when it exists, else the nearest one above it; an
// empty path when none does (a relative path that leads nowhere).
QString NearestExistingFolder(const QString& AFolder)
{
    QString folder = QDir::cleanPath(AFolder);
    while (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).path();
        folder = parent == folder ? QString() : parent;
    }
    return folder;
}

} // namespace

TLoggingFrame::TLoggingFrame(TQLXStudioSettings& AQLXStudioSettings, IFolderPicker& AFileOpenDialog,
                             IFileManager& AFileManager)
    : FQLXStudioSettings(AQLXStudioSettings), FileOpenDialog(AFileOpenDialog), FFileManager(AFileManager)
{
    LblLoggingDirectory.Caption = FQLXStudioSettings.LoggingDirectory();
    SpeedButtonLogExperimentsOn.Down = FQLXStudioSettings.LogExperiments();
    SpeedButtonLogExperimentsOff.Down = !FQLXStudioSettings.LogExperiments();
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
    if (!chosen || chosen->isEmpty())
        return;
    FQLXStudioSettings.SetLoggingDirectory(*chosen);
    LblLoggingDirectory.Caption = *chosen;
}

void TLoggingFrame::LblLoggingDirectoryClick()
{
    const QString folder = NearestExistingFolder(FQLXStudioSettings.LoggingDirectory());
    if (!folder.isEmpty())
        FFileManager.ShowFolder(folder);
}

void TLoggingFrame::SwitchLogExperiments(TSpeedButtonControl& Sender)
{
    PressGroupButton(Sender, {&SpeedButtonLogExperimentsOn, &SpeedButtonLogExperimentsOff});
    FQLXStudioSettings.SetLogExperiments(SpeedButtonLogExperimentsOn.Down);
    EnableSplitButtons(SpeedButtonLogExperimentsOn.Down);
}

void TLoggingFrame::SwitchSplitBatches(TSpeedButtonControl& Sender)
{
    if (!Sender.Enabled)
        return;
    PressGroupButton(Sender, {&SpeedButtonSplitBatchesOff, &SpeedButtonSplitBatchesWithTimestamp,
                              &SpeedButtonSplitBatchesWithDeliveryCode});
    if (SpeedButtonSplitBatchesOff.Down)
        FQLXStudioSettings.SetSplitBatchesOption(sboOff);
    else if (SpeedButtonSplitBatchesWithTimestamp.Down)
        FQLXStudioSettings.SetSplitBatchesOption(sboTimestamp);
    else if (SpeedButtonSplitBatchesWithDeliveryCode.Down)
        FQLXStudioSettings.SetSplitBatchesOption(sboDeliveryCode);
}

} // namespace qlx::studio
