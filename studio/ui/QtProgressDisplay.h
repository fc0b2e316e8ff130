#pragma once
// Progress of a long operation in a window-modal progress dialog over the
// window, shown once the operation has taken a moment; its "Cancel" asks
// the operation to stop.

#include "studio/app/IProgressDisplay.h"

#include <QPointer>
#include <QProgressDialog>
#include <memory>

namespace qlx::studio {

class QtProgressDisplay final : public IProgressDisplay {
public:
    // The dialog comes up when the operation takes longer than this, so that
    // the window never goes 200 ms without an answer or a progress display.
    static constexpr int ShowAfterMs = 150;

    explicit QtProgressDisplay(QWidget* AParent = nullptr) : FParent(AParent) {}
    void SetParent(QWidget* AParent) { FParent = AParent; }
    bool ShowProgress(const QString& ATitle, int ADone, int ATotal) override;
    void HideProgress() override;

    QProgressDialog* Dialog() const { return FDialog.get(); }

private:
    QPointer<QWidget> FParent;
    std::unique_ptr<QProgressDialog> FDialog;
};

} // namespace qlx::studio
