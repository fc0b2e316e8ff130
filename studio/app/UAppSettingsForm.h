#pragma once
// The settings dialog's logic: three pages, each a frame built afresh from
// the settings whenever the user switches to it. There is no OK or Cancel:
// the frames write every switch into the settings at once.

#include "studio/app/FormControls.h"
#include "studio/app/HistoryFrame.h"
#include "studio/app/ULoggingFrame.h"
#include "studio/app/USettingsFrame.h"

#include <QString>
#include <memory>
#include <variant>

namespace qlx::studio {

enum class TAppSettingsPage { Settings, Logging, History };

class TAppSettingsForm {
public:
    // Opens on the "Settings" page. Nothing is owned; everything must
    // outlive the form.
    TAppSettingsForm(TQLXStudioSettings& AQLXStudioSettings, const QString& AAppSettingsFolder,
                     IFolderPicker& AFolderPicker, IFileManager& AFileManager, THistoryPageParts AHistoryParts);

    // The page buttons: the other page's frame replaces the current one.
    void FrameSelectionClick(TSpeedButtonControl& Sender);

    TAppSettingsPage CurrentPage() const;
    // The current frame when it is of that page, else none.
    TSettingsFrame* SettingsFrame() const;
    TLoggingFrame* LoggingFrame() const;
    THistoryFrame* HistoryFrame() const;
    const QString& AppSettingsFolder() const { return FAppSettingsFolder; }

    TSpeedButtonControl SpdBtnSettings;
    TSpeedButtonControl SpdBtnLogging;
    TSpeedButtonControl SpdBtnHistory;

private:
    TQLXStudioSettings& FQLXStudioSettings;
    QString FAppSettingsFolder;
    IFolderPicker& FFolderPicker;
    IFileManager& FFileManager;
    THistoryPageParts FHistoryParts;
    std::variant<std::unique_ptr<TSettingsFrame>, std::unique_ptr<TLoggingFrame>, std::unique_ptr<THistoryFrame>>
        FCurrentFrame;
};

} // namespace qlx::studio
