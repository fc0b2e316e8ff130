#pragma once
// The "Settings" page of the settings dialog: where the data directory lies
// and whether slope lines are drawn. Every switch writes into the settings
// at once.

#include "studio/app/FormControls.h"

namespace qlx::studio {

class IFolderPicker;
class TQLXStudioSettings;

class TSettingsFrame {
public:
    // Shows the settings as they are; the settings and the picker are not
    // owned and must outlive the frame.
    TSettingsFrame(TQLXStudioSettings& AQLXStudioSettings, IFolderPicker& AFileOpenDialog);

    // The three directory buttons; also a click on the button already down.
    void SwitchApplicationDataDirectory(TSpeedButtonControl& Sender);
    // The two regression buttons.
    void SwitchShowLinearRegression(TSpeedButtonControl& Sender);

    TSpeedButtonControl SpeedButtonSharedApplicationDataDirectory;
    TSpeedButtonControl SpeedButtonUserApplicationDataDirectory;
    TSpeedButtonControl SpeedButtonCustomApplicationDataDirectory;
    TLabelControl LblCustomApplicationDataDirectoryDesc;
    TLabelControl LblCustomApplicationDataDirectory; // Caption: the custom path
    TSpeedButtonControl SpeedButtonShowLinearRegressionOn;
    TSpeedButtonControl SpeedButtonShowLinearRegressionOff;

private:
    void ShowCustomDirectory(bool AVisible);

    TQLXStudioSettings& FQLXStudioSettings;
    IFolderPicker& FileOpenDialog;
};

} // namespace qlx::studio
