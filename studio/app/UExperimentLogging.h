#pragma once
// Experiment logging and the summary export as the main window calls them:
// the log folder of a series, the question when it cannot be made, one log
// per measurement and the summary file the user names.

#include "common/Clock.h"
#include "studio/app/MainFormLogging.h"

#include <QStringList>
#include <optional>

namespace qlx {
class IMessagePresenter;
}

namespace qlx::studio {

class IFolderPicker;
class IProgressDisplay;
class ISaveFileDialog;

class TExperimentLogging final : public IMainFormLogging {
public:
    // AProgress shows the summary export of a long series.
    TExperimentLogging(IMessagePresenter& AMessages, IFolderPicker& ASelectLoggingDirectoryDialog,
                       ISaveFileDialog& ASaveBatchDataDialog, IProgressDisplay& AProgress,
                       TClock AClock = SystemClock);

    // Writes the protocol of the newest measurement of the series to a log
    // file of its own. The first of a series (or one without a folder yet)
    // determines ACurrentLoggingDirectory. A log that cannot be written is
    // reported; the series goes on.
    void LogExperiment(const TQLXMeasurementSeries& ASeries, const TQLXMeasurementConfiguration& AConfiguration,
                       const TQLXStudioSettings& ASettings, const std::optional<TLumoraParameters>& ALumoraParameters,
                       QString& ACurrentLoggingDirectory) override;
    // The log folder of a new series from the split option and, for option
    // 2, the delivery and time codes among Lumora's parameters.
    void DetermineBatchLoggingDirectory(const TQLXStudioSettings& ASettings,
                                        const std::optional<TLumoraParameters>& ALumoraParameters,
                                        QString& ACurrentLoggingDirectory) const;
    // True when the folder exists or could be made; otherwise asks whether
    // to pick another folder for the rest of the series.
    bool EnsureLoggingDirectory(QString& ACurrentLoggingDirectory);
    // Asks for a file name and writes the summary of the series to it, line
    // by line off the window's thread with its progress shown; "Cancel"
    // leaves the file as it was.
    void ExportSummaryData(const TQLXMeasurementSeries& ASeries, const QString& AStartFolder) override;

private:
    IMessagePresenter& FMessages;
    IFolderPicker& FSelectLoggingDirectoryDialog;
    ISaveFileDialog& FSaveBatchDataDialog;
    IProgressDisplay& FProgress;
    TClock FClock;
};

} // namespace qlx::studio
