#pragma once
// The "History" page (511 x 297): renders a THistoryFrame, hands the edit
// fields to it when one is left (or set from outside the keyboard, or the
// page hidden) and forwards the clicks.

#include "studio/app/HistoryFrame.h"
#include "studio/ui/SettingsPage.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace qlx::studio {

class PathLabel;

class HistoryFrameWidget final : public SettingsPage<THistoryFrame> {
public:
    explicit HistoryFrameWidget(THistoryFrame& AFrame, QWidget* AParent = nullptr);
    void refresh() override;

protected:
    void hideEvent(QHideEvent* AEvent) override;

private:
    QLineEdit* PlacedEdit(const QString& AObjectName, const QString& AHint, QRect AGeometry);
    void fieldsLeft();

    QList<std::pair<QLineEdit*, TEditControl*>> FEdits;
    QComboBox* CbxHistoryTlsMode = nullptr;
    PathLabel* LblHistoryCaFile = nullptr;
    QPushButton* BtnSelectHistoryCaFile = nullptr;
    QPushButton* BtnTestHistoryConnection = nullptr;
    QLabel* LblHistoryConnectionResult = nullptr;
    bool FRendering = false;
};

} // namespace qlx::studio
