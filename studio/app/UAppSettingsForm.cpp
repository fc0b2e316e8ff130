/*
 * Keeps one settings page at a time in FCurrentFrame, a variant that owns one of three frame
 * types. The group buttons choose the page. FrameSelectionClick builds the chosen frame only when
 * it is not already the current one. The typed getters show which frame is held and return null
 * for the other two.
 */
#include "studio/app/UAppSettingsForm.h"

namespace qlx::studio {

TAppSettingsForm::TAppSettingsForm(TQLXStudioSettings& AQLXStudioSettings, const QString& AAppSettingsFolder,
                                   IFolderPicker& AFolderPicker, IFileManager& AFileManager,
                                   THistoryPageParts AHistoryParts)
    : FQLXStudioSettings(AQLXStudioSettings)
    , FAppSettingsFolder(AAppSettingsFolder)
    , FFolderPicker(AFolderPicker)
    , FFileManager(AFileManager)
    , FHistoryParts(AHistoryParts)
{
    // The Settings page is built at once, so a frame exists from the start.
    FrameSelectionClick(SpdBtnSettings);
}

void TAppSettingsForm::FrameSelectionClick(TSpeedButtonControl& Sender)
{
    PressGroupButton(Sender, {&SpdBtnSettings, &SpdBtnLogging, &SpdBtnHistory});
    // The buttons' Down states after the call above pick the page. Assigning a new frame destroys
    // the old one, while clicking the current page's button keeps its frame and that frame's
    // state.
    if (SpdBtnSettings.Down && !SettingsFrame())
        FCurrentFrame = std::make_unique<TSettingsFrame>(FQLXStudioSettings, FFolderPicker);
    else if (SpdBtnLogging.Down && !LoggingFrame())
        FCurrentFrame = std::make_unique<TLoggingFrame>(FQLXStudioSettings, FFolderPicker, FFileManager);
    else if (SpdBtnHistory.Down && !HistoryFrame())
        FCurrentFrame = std::make_unique<THistoryFrame>(FQLXStudioSettings, FHistoryParts);
}

TAppSettingsPage TAppSettingsForm::CurrentPage() const
{
    // Settings is the answer whenever neither of the other two frames is held.
    if (HistoryFrame())
        return TAppSettingsPage::History;
    return LoggingFrame() ? TAppSettingsPage::Logging : TAppSettingsPage::Settings;
}

TSettingsFrame* TAppSettingsForm::SettingsFrame() const
{
    // get_if gives null when the variant holds another frame type.
    const auto* frame = std::get_if<std::unique_ptr<TSettingsFrame>>(&FCurrentFrame);
    return frame ? frame->get() : nullptr;
}

TLoggingFrame* TAppSettingsForm::LoggingFrame() const
{
    const auto* frame = std::get_if<std::unique_ptr<TLoggingFrame>>(&FCurrentFrame);
    return frame ? frame->get() : nullptr;
}

THistoryFrame* TAppSettingsForm::HistoryFrame() const
{
    const auto* frame = std::get_if<std::unique_ptr<THistoryFrame>>(&FCurrentFrame);
    return frame ? frame->get() : nullptr;
}

} // namespace qlx::studio
