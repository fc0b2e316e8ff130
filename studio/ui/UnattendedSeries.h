#pragma once
// A series measured through the main window with nobody at it: the "ALL"
// button is clicked as a user would, and when the series has ended the
// window's picture and every fruit's values are left in a folder and the
// window is closed. For demonstrations on a machine without a display
// (QLX_MESSAGE_LOG answers the questions on the way).

#include <QObject>
#include <QString>

namespace qlx::studio {
class IQLX;
}

namespace qlx::studio::ui {

class QLXStudioMainWindow;

class UnattendedSeries final : public QObject {
    Q_OBJECT
public:
    // Writes <folder>/main-window.png and <folder>/values.tsv. AQLX is the
    // window's driver binding.
    UnattendedSeries(QLXStudioMainWindow& AWindow, IQLX& AQLX, QString AFolder);

    // Starts once the event loop runs and the instrument answers (as a user
    // waits for it), or after 20 s without it.
    void start();
    // The series ended with every fruit measured and both files written.
    bool succeeded() const { return FSucceeded; }

private:
    void run();
    bool writeValues() const;

    QLXStudioMainWindow& FWindow;
    IQLX& FQLX;
    QString FFolder;
    bool FSucceeded = false;
};

} // namespace qlx::studio::ui
