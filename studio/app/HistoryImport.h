#pragma once
// A folder of experiment logs (with its subfolders, as the workbench splits
// them by batch) brought into the history: the logs of one folder that name
// one configuration and follow each other within an hour are one series,
// kept as an import. Ids come from the folder's and the logs' names, so the
// same logs imported again add nothing.

#include "studio/app/ExperimentLogReader.h"
#include "studio/app/HistoryEntries.h"

namespace qlx {
class IMessagePresenter;
}

namespace qlx::studio {

class IFolderPicker;
class IHistoryStore;
class IProgressDisplay;

// The results of a log's "Evaluation results", labelled as the series'
// tables label them; values that are no number are kept as not computed.
std::vector<THistoryResult> LoggedResults(QByteArrayView AContent);

// The time in a log's name ("yyyyMMdd-HHmmss-..."); none when it has none.
std::optional<QDateTime> LogTimeOfName(const QString& AFileName);

struct THistoryImportReport {
    QString Folder;
    int Logs = 0;      // logs found
    int Series = 0;    // series made of those that could be read
    int Fruits = 0;    // fruits handed to the history (those it held before are not added again)
    QStringList Failures; // "<file>: <reason>"
};

// Reads every log below the folder and hands its fruits to the history.
// None when the progress stopped it (fruits handed over before stay).
std::optional<THistoryImportReport> ImportExperimentLogs(const QString& AFolder, IHistoryStore& AStore,
                                                         const THistoryStation& AStation,
                                                         const TReadProgress& AProgress = {});

// The report as the user reads it.
QString HistoryImportReportText(const THistoryImportReport& AReport);

// "Import logs…" of the history window: the folder asked for, the import
// with its progress, the report shown. True when something was imported.
bool RunHistoryImport(IFolderPicker& AFolderPicker, IProgressDisplay& AProgress, IMessagePresenter& AMessages,
                      IHistoryStore& AStore, const THistoryStation& AStation, const QString& AStartFolder);

} // namespace qlx::studio
