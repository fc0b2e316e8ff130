#pragma once
// The window shown while the workbench starts: the status of start-up in a
// large band, the maker and the version in a small one below. No message
// loop runs yet, so each status is painted at once.

#include <QWidget>

class QLabel;

namespace qlx::studio {

class TQLXStudioSplashScreenForm final : public QWidget {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 600;
    static constexpr int ClientHeight = 385;

    explicit TQLXStudioSplashScreenForm(const QString& AAppVersion, QWidget* AParent = nullptr);

    void UpdateStatus(const QString& AStatusText);
    QLabel* LblStatus() const { return FLblStatus; }
    QLabel* LblAppVersion() const { return FLblAppVersion; }

private:
    QLabel* FLblStatus;
    QLabel* FLblAppVersion;
};

} // namespace qlx::studio
