#pragma once
// The "Logging" page of the settings dialog: the folder of the experiment
// logs, logging on or off and how a series' logs are split into folders.
// Every switch writes into the settings at once.

#include "studio/app/FormControls.h"

namespace qlx::studio {

class IFileManager;
class IFolderPicker;
class TQLXStudioSettings;

class TLoggingFrame {
public:
    // Shows the settings as they are; the settings and the seams are not
    // owned and must outlive the frame.
    TLoggingFrame(TQLXStudioSettings& AQLXStudioSettings, IFolderPicker& AFileOpenDialog, IFileManager& AFileManager);

    void BitBtnSelectLoggingDirectoryClick();
    // Shows the logging folder in the file manager; while it does not exist
    // yet, the nearest folder above it that does.
    void LblLoggingDirectoryClick();
    // The two logging buttons.
    void SwitchLogExperiments(TSpeedButtonControl& Sender);
    // The three split buttons.
    void SwitchSplitBatches(TSpeedButtonControl& Sender);

    TLabelControl LblLoggingDirectory; // Caption: the logging path
    TSpeedButtonControl SpeedButtonLogExperimentsOn;
    TSpeedButtonControl SpeedButtonLogExperimentsOff;
    TSpeedButtonControl SpeedButtonSplitBatchesOff;
    TSpeedButtonControl SpeedButtonSplitBatchesWithTimestamp;
    TSpeedButtonControl SpeedButtonSplitBatchesWithDeliveryCode;

private:
    void EnableSplitButtons(bool AEnabled);

    TQLXStudioSettings& FQLXStudioSettings;
    IFolderPicker& FileOpenDialog;
    IFileManager& FFileManager;
};

} // namespace qlx::studio
