/*
 * Shows the data directory option and the regression switch as button groups and writes each
 * change straight into the shared TQLXStudioSettings. The constructor mirrors the current settings
 * onto the buttons. Each handler calls PressGroupButton and then reads which button is down.
 * ShowCustomDirectory shows or hides the custom-path labels and fills in the path.
 */
#include "studio/app/USettingsFrame.h"

#include "studio/app/IFileDialogs.h"
#include "studio/app/UQLXStudioSettings.h"

namespace qlx::studio {

TSettingsFrame::TSettingsFrame(TQLXStudioSettings& AQLXStudioSettings, IFolderPicker& AFileOpenDialog)
    : FQLXStudioSettings(AQLXStudioSettings), FileOpenDialog(AFileOpenDialog)
{
    switch (FQLXStudioSettings.DataDirectoryOption()) {
    case ddoUser:
        SpeedButtonUserApplicationDataDirectory.Down = true;
        ShowCustomDirectory(false);
        break;
    case ddoCustom:
        SpeedButtonCustomApplicationDataDirectory.Down = true;
        ShowCustomDirectory(true);
        break;
    // Any option other than 1 or 2 is shown as shared, matching SetDataDirectoryOption.
    default:
        SpeedButtonSharedApplicationDataDirectory.Down = true;
        ShowCustomDirectory(false);
        break;
    }
    SpeedButtonShowLinearRegressionOn.Down = FQLXStudioSettings.ShowLinearRegression();
    SpeedButtonShowLinearRegressionOff.Down = !FQLXStudioSettings.ShowLinearRegression();
}

void TSettingsFrame::ShowCustomDirectory(bool AVisible)
{
    LblCustomApplicationDataDirectoryDesc.Visible = AVisible;
    LblCustomApplicationDataDirectory.Visible = AVisible;
    if (AVisible)
        LblCustomApplicationDataDirectory.Caption = FQLXStudioSettings.DataDirectory();
}

void TSettingsFrame::SwitchApplicationDataDirectory(TSpeedButtonControl& Sender)
{
    PressGroupButton(Sender, {&SpeedButtonSharedApplicationDataDirectory, &SpeedButtonUserApplicationDataDirectory,
                              &SpeedButtonCustomApplicationDataDirectory});
    // The branches test which button ended up down after PressGroupButton, not which one was
    // clicked.
    if (SpeedButtonSharedApplicationDataDirectory.Down) {
        FQLXStudioSettings.SetDataDirectoryOption(ddoShared);
        ShowCustomDirectory(false);
    } else if (SpeedButtonUserApplicationDataDirectory.Down) {
        FQLXStudioSettings.SetDataDirectoryOption(ddoUser);
        ShowCustomDirectory(false);
    } else {
        // The picker starts where the data was, so a custom folder chosen
        // before is one click away.
        const QString before = FQLXStudioSettings.DataDirectory();
        // This resets the data directory to the shared documents folder. When the picker is
        // cancelled or returns an empty name, that folder, not the earlier custom path, becomes
        // the custom directory.
        FQLXStudioSettings.SetDataDirectoryOption(ddoCustom);
        if (const std::optional<QString> chosen =
                FileOpenDialog.PickFolder(QStringLiteral("Please select application data directory"), before);
            chosen && !chosen->isEmpty())
            FQLXStudioSettings.SetDataDirectory(IncludeTrailingPathDelimiter(*chosen));
        ShowCustomDirectory(true);
    }
}

void TSettingsFrame::SwitchShowLinearRegression(TSpeedButtonControl& Sender)
{
    PressGroupButton(Sender, {&SpeedButtonShowLinearRegressionOn, &SpeedButtonShowLinearRegressionOff});
    FQLXStudioSettings.SetShowLinearRegression(SpeedButtonShowLinearRegressionOn.Down);
}

} // namespace qlx::studio
