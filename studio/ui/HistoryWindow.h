#pragma once
// The history window: filters on top, the table of series, the trend chart
// of a chosen value, and the actions. It renders the browser's fields and
// hands every action to it.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

namespace qlx::studio {
class THistoryBrowser;
struct THistoryFilter;
}

namespace qlx::studio::ui {

class HistoryTableModel;
class HistoryTrendChart;

class HistoryWindow final : public QWidget {
    Q_OBJECT
public:
    explicit HistoryWindow(THistoryBrowser& ABrowser, QWidget* AParent = nullptr);

    // How long the comment filter waits for the typing to pause.
    static constexpr int CommentPauseMs = 300;

    // Reads the history and shows it.
    void refresh();

    QTableView* table() const { return FTable; }
    HistoryTrendChart* trendChart() const { return FTrend; }
    QComboBox* trendValue() const { return FTrendValue; }
    QComboBox* configurationFilter() const { return FConfiguration; }
    QComboBox* stationFilter() const { return FStation; }
    QLineEdit* commentFilter() const { return FComment; }
    QCheckBox* deletedFilter() const { return FDeleted; }
    QLabel* statusLabel() const { return FStatus; }
    QLabel* pointerLabel() const { return FPointer; }
    QLabel* noticeBanner() const { return FNotice; }
    QPushButton* button(const QString& AText) const;

private:
    void render();
    void applyFilter();
    THistoryFilter filterOfControls() const;
    int currentRow() const;
    void updateButtons();

    THistoryBrowser& FBrowser;
    HistoryTableModel* FModel;
    QCheckBox* FFromOn;
    QDateEdit* FFrom;
    QCheckBox* FToOn;
    QDateEdit* FTo;
    QComboBox* FConfiguration;
    QComboBox* FDelivery;
    QComboBox* FTimeCode;
    QComboBox* FStation;
    QLineEdit* FComment;
    QTimer* FCommentPause;
    QCheckBox* FDeleted;
    QTableView* FTable;
    QComboBox* FTrendValue;
    HistoryTrendChart* FTrend;
    QLabel* FPointer;
    QLabel* FStatus;
    QLabel* FNotice;
    QList<QPushButton*> FButtons;
    bool FRendering = false;
};

} // namespace qlx::studio::ui
