#pragma once
// The series report and the opening of a stored series as the main window
// calls them: the dialogs, the report writer, the reading of the logs with
// its progress, and the messages about what failed.

#include "common/Clock.h"
#include "studio/app/MainFormSeriesFiles.h"

namespace qlx {
class IMessagePresenter;
}

namespace qlx::studio {

class IFolderPicker;
class IOpenFilesDialog;
class IProgressDisplay;
class ISaveFileDialog;

// At most this many unreadable logs are named one by one in the message.
constexpr int MaxNamedLogFailures = 20;
// The failures one per line, at most MaxNamedLogFailures, then "... and N more".
QString NamedFailures(const QStringList& AFailures);

class TSeriesFiles final : public IMainFormSeriesFiles {
public:
    struct TParts {
        IMessagePresenter& Messages;
        IFolderPicker& SelectSeriesFolderDialog;
        IOpenFilesDialog& OpenSeriesLogsDialog;
        ISaveFileDialog& SaveReportDialog;
        ISeriesReportWriter& ReportWriter;
        IProgressDisplay& Progress;
        TClock Clock = SystemClock;
    };
    explicit TSeriesFiles(TParts AParts);

    void ReportSeries(const TReportContentMaker& AMakeContent, const QString& AStartFolder) override;
    std::optional<TOpenedSeries> OpenSeriesFolder(const QString& AStartFolder) override;
    std::optional<TOpenedSeries> OpenSeriesFiles(const QString& AStartFolder) override;
    bool TakeSeries(std::vector<TDataPoints> ACurves, const TCurveTaker& ATake) override;

private:
    std::optional<TOpenedSeries> ReadSeries(const QStringList& AFileNames, const QString& ASource,
                                            const QString& AFolder);

    TParts FParts;
};

} // namespace qlx::studio
