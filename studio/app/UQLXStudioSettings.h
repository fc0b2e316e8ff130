#pragma once
// The workbench's persistent settings: where the measurement configurations
// live, the configuration used last, the fruits of a series, the slope lines
// and the experiment logging. Kept in the INI file "settings.ini".

#include "studio/app/KnownFolders.h"
#include "studio/store/HistoryServerSettings.h"

#include <QString>
#include <cstdint>

namespace qlx::studio {

enum TDataDirectoryOption : std::int32_t {
    ddoShared = 0, // documents of all users
    ddoUser = 1,   // documents of the current user
    ddoCustom = 2, // a folder the user chose
};

// How the experiment logs of a series are split into folders. A file may
// hold another number: it is kept as it is and splits by time stamp.
enum TSplitBatchesOption : std::int32_t {
    sboOff = 0,          // every log in the logging folder
    sboTimestamp = 1,    // a folder per series, named after its start
    sboDeliveryCode = 2, // a folder per delivery and time code from Lumora
};

class TQLXStudioSettings {
public:
    // Every field at its default; the folders are only asked for their names.
    explicit TQLXStudioSettings(TKnownFolders AFolders = PlatformKnownFolders());

    // A missing file gives the defaults. Throws EQLXError when the file cannot
    // be read; the fields then stay as they were.
    void LoadFromFile(const QString& AFilename);
    // Updates the keys in place and keeps everything else in the file. A file
    // that is not INI text is first renamed aside (KeepUnreadableFileAside).
    // Throws EQLXError, the old file untouched, when the write fails.
    void SaveToFile(const QString& AFilename);

    std::int32_t DataDirectoryOption() const { return FDataDirectoryOption; }
    // Stores the option and derives the data directory from it: the user's
    // documents for 1, the shared documents for every other value.
    void SetDataDirectoryOption(std::int32_t AValue);

    QString DataDirectory() const { return FDataDirectory; }
    void SetDataDirectory(const QString& AValue) { FDataDirectory = AValue; }
    QString LastActiveQLXMeasurementConfigurationName() const { return FLastActiveQLXMeasurementConfigurationName; }
    void SetLastActiveQLXMeasurementConfigurationName(const QString& AValue)
    {
        FLastActiveQLXMeasurementConfigurationName = AValue;
    }
    std::uint16_t FruitsToMeasure() const { return FFruitsToMeasure; }
    void SetFruitsToMeasure(std::uint16_t AValue) { FFruitsToMeasure = AValue; }
    bool ShowLinearRegression() const { return FShowLinearRegression; }
    void SetShowLinearRegression(bool AValue) { FShowLinearRegression = AValue; }
    bool LogExperiments() const { return FLogExperiments; }
    void SetLogExperiments(bool AValue) { FLogExperiments = AValue; }
    QString LoggingDirectory() const { return FLoggingDirectory; }
    void SetLoggingDirectory(const QString& AValue) { FLoggingDirectory = AValue; }
    std::int32_t SplitBatchesOption() const { return FSplitBatchesOption; }
    void SetSplitBatchesOption(std::int32_t AValue) { FSplitBatchesOption = AValue; }

    // Where the history is kept: the local file, or also the lab's server
    // (section "HISTORY", written once it differs from the defaults).
    const THistorySettings& History() const { return FHistory; }
    void SetHistory(const THistorySettings& AValue) { FHistory = AValue; }

    // The last load failed and no save has replaced the file since
    // (SaveSettingsUnlessLoadFailed).
    bool LoadFailed() const { return FLoadFailed; }

    // The machine-wide application data folder + "Brenlow/QLXStudio/".
    QString AppSettingsFolder() const;
    // That folder + "settings.ini".
    QString SettingsFilename() const;

private:
    TKnownFolders FFolders;
    std::int32_t FDataDirectoryOption = ddoShared;
    QString FDataDirectory;
    QString FLastActiveQLXMeasurementConfigurationName;
    std::uint16_t FFruitsToMeasure = 5;
    bool FShowLinearRegression = true;
    bool FLogExperiments = false;
    QString FLoggingDirectory;
    std::int32_t FSplitBatchesOption = 0;
    THistorySettings FHistory;
    bool FLoadFailed = false;
};

} // namespace qlx::studio
