#pragma once
// Enter and Return press the button that has the focus, in every window of
// the workbench: Qt's own push buttons do it only in dialogs and only when
// they are "auto default", tool buttons never. A key that no control took
// reaches the window, which then presses its focused button.

#include <QObject>

class QWidget;

namespace qlx::studio {

class FocusedButtonKeys final : public QObject {
public:
    // Watches AWindow (and is owned by it).
    static void Install(QWidget* AWindow);

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    explicit FocusedButtonKeys(QWidget* AWindow);
};

} // namespace qlx::studio
