#include "studio/app/UAppSettingsForm.h"

namespace qlx::studio {

TAppSettingsForm::TAppSettingsForm(TQLXStudioSettings& AQLXStudioSettings, const QString& AAppSettingsFolder,
                                   IFolderPicker& AFolderPicker, IFileManager& AFileManager)
    : FQLXStudioSettings(AQLXStudioSettings)
    , FAppSettingsFolder(AAppSettingsFolder)
    , FFolderPicker(AFolderPicker)
    , FFileManager(AFileManager)
{
    FrameSelectionClick(SpdBtnSettings);
}

void TAppSettingsForm::FrameSelectionClick(TSpeedButtonControl& Sender)
{
    PressGroupButton(Sender, {&SpdBtnSettings, &SpdBtnLogging});
    if (SpdBtnSettings.Down && !SettingsFrame())
        FCurrentFrame = std::make_unique<TSettingsFrame>(FQLXStudioSettings, FFolderPicker);
    else if (SpdBtnLogging.Down && !LoggingFrame())
        FCurrentFrame = std::make_unique<TLoggingFrame>(FQLXStudioSettings, FFolderPicker, FFileManager);
}

TAppSettingsPage TAppSettingsForm::CurrentPage() const
{
    return LoggingFrame() ? TAppSettingsPage::Logging : TAppSettingsPage::Settings;
}

TSettingsFrame* TAppSettingsForm::SettingsFrame() const
{
    const auto* frame = std::get_if<std::unique_ptr<TSettingsFrame>>(&FCurrentFrame);
    return frame ? frame->get() : nullptr;
}

TLoggingFrame* TAppSettingsForm::LoggingFrame() const
{
    const auto* frame = std::get_if<std::unique_ptr<TLoggingFrame>>(&FCurrentFrame);
    return frame ? frame->get() : nullptr;
}

} // namespace qlx::studio
