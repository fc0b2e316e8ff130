#pragma once
// A series measured through the main window with nobody at it: the form's
// "ALL" handler runs as a click would run it, and when the series has ended
// its summary is exported through the "EXP" handler, the window's picture
// and every fruit's values are left in a folder and the window is closed.
// For demonstrations on a machine without a display (QLX_MESSAGE_LOG
// answers the questions on the way, TUnattendedSummaryFile the summary's
// save dialog).

#include "studio/app/IFileDialogs.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QString>

namespace qlx::studio {

class IQLX;
class QLXStudioMainWindow;

// <folder>/summary.csv, where the unattended series leaves its summary.
QString UnattendedSummaryFileName(const QString& AFolder);

// The summary's save dialog of an unattended series: nobody is there to
// name the file, so it is the run's own.
class TUnattendedSummaryFile final : public ISaveFileDialog {
public:
    explicit TUnattendedSummaryFile(QString AFolder) : FFolder(std::move(AFolder)) {}
    std::optional<QString> PickSaveFileName(const QString& ATitle, const QString& ADefaultFileName,
                                            const QString& AFilter, const QString& AStartFolder) override;

private:
    QString FFolder;
};

class UnattendedSeries final : public QObject {
    Q_OBJECT
public:
    // Writes <folder>/main-window.png, <folder>/values.tsv and
    // <folder>/summary.csv. AQLX is the window's driver binding.
    UnattendedSeries(QLXStudioMainWindow& AWindow, IQLX& AQLX, QString AFolder);

    // Starts once the event loop runs, the instrument answers and Lumora
    // has announced itself or had the time to (as a user waits for both),
    // or after 20 s without the instrument.
    void start();
    // The series ended with every fruit measured and all three files written.
    bool succeeded() const { return FSucceeded; }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    bool ready() const;
    void run();
    bool exportSummary();
    bool writeValues() const;

    QLXStudioMainWindow& FWindow;
    IQLX& FQLX;
    QString FFolder;
    QElapsedTimer FWaited;
    bool FSucceeded = false;
};

} // namespace qlx::studio
