#pragma once
// Starts the lumora-sim program for a test, collects its output lines while
// the test's event loop runs, and stops it again.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace qlx::test {

class LumoraSimProcess {
public:
    LumoraSimProcess();
    ~LumoraSimProcess();
    LumoraSimProcess(const LumoraSimProcess&) = delete;
    LumoraSimProcess& operator=(const LumoraSimProcess&) = delete;

    // Starts lumora-sim on the exchange folder with the arguments and waits
    // for its endpoint path, the first output line; false (with the reason
    // in error()) when none came.
    bool start(const QString& folder, const QStringList& arguments);
    QString endpoint() const { return endpoint_; }
    QString error() const { return error_; }

    // The output lines after the first, so far.
    QStringList lines() const { return lines_; }
    // Runs the event loop until a line containing fragment has come after
    // the first `from` lines; its index, or -1 on time-out.
    int waitForLine(const QString& fragment, int from = 0, int milliseconds = 5000);
    // The lines from `first` up to the next line "end of transfer <n>", as
    // the program prints a transfer, without the indentation.
    QStringList transferLines(int first) const;

    static QString programPath();

private:
    void collect();

    QProcess process_;
    QByteArray pending_;
    QString endpoint_;
    QString error_;
    QStringList lines_;
};

} // namespace qlx::test
