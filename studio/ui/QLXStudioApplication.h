#pragma once
// The workbench's application object: whatever escapes an event handler is
// shown by the general exception display, and the program goes on.

#include <QApplication>

namespace qlx::studio {

class TQLXStudioApplication final : public QApplication {
public:
    TQLXStudioApplication(int& AArgc, char** AArgv);
    bool notify(QObject* AReceiver, QEvent* AEvent) override;
};

} // namespace qlx::studio
