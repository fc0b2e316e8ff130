#pragma once
// The workbench's main window: four category panels with the device
// controls, the configurations, the selected measurement and the summary,
// and a status bar. It hands every user action to the form's handler and
// draws the form's state after it (and whenever the form asks in the middle
// of one); a failure that escapes a handler is shown by the general
// exception display.

#include "studio/app/UQLXStudioMainForm.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QTextEdit;
class QToolButton;

namespace qlx::studio {

class CategoryPanel;
class MeasurementChartView;
class SeriesStatisticsTable;
class SummaryChartView;

class QLXStudioMainWindow final : public QMainWindow {
    Q_OBJECT
public:
    // Makes the window's logic with the window's two charts.
    using FormFactory = std::function<std::unique_ptr<TQLXStudioMainForm>(IMeasurementChart&, ISummaryChart&)>;

    explicit QLXStudioMainWindow(const FormFactory& AMakeForm, QWidget* AParent = nullptr);
    ~QLXStudioMainWindow() override;

    TQLXStudioMainForm& form() { return *FForm; }
    MeasurementChartView& measurementChart() { return *FChartMeasurement; }
    SummaryChartView& summaryChart() { return *FChartSummary; }
    CategoryPanel& panel(TCategoryPanel APanel) const;

    // Runs a handler of the form as the window's own controls do, for those
    // who act on the window from outside (the exchange's endpoint, the
    // unattended series): the window draws the form's state after it, also
    // after a failure, which the general exception display then shows.
    void handle(const std::function<void()>& AHandler);
    // Draws the form's state now.
    void render();

protected:
    void showEvent(QShowEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    static constexpr int ButtonSize = 65;

    QWidget* buildDeviceControl();
    QWidget* buildConfiguration();
    QWidget* buildMeasurement();
    QWidget* buildSummary();
    QLayout* buildSeriesStatistics();
    // "Open series…": a button whose menu offers a folder or chosen files.
    QPushButton* makeOpenSeriesButton();
    // A 65 x 65 button drawn from AState whose click runs AClick.
    QPushButton* makeButton(const char* AObjectName, void (TQLXStudioMainForm::*AClick)(), const TButtonState& AState);
    // A 65 x 65 button drawn from AState; the caller connects what it does.
    QPushButton* makeStateButton(const char* AObjectName, const TButtonState& AState);
    void connectPanel(CategoryPanel* APanel, TCategoryPanel AId);
    void renderButton(QPushButton* AButton, const TButtonState& AState);
    void renderPanel(CategoryPanel* APanel, const TCategoryPanelState& AState);
    void renderEvaluationDetails();
    void renderSeriesStatistics();
    void applyCursor();

    MeasurementChartView* FChartMeasurement;
    SummaryChartView* FChartSummary;
    std::unique_ptr<TQLXStudioMainForm> FForm;

    QScrollArea* FPanelGroup = nullptr;
    CategoryPanel* FCategoryPnlDeviceControl = nullptr;
    CategoryPanel* FCategoryPnlConfiguration = nullptr;
    CategoryPanel* FCategoryPnlMeasurement = nullptr;
    CategoryPanel* FCategoryPnlSummary = nullptr;
    QLabel* FLblFruitsToMeasure = nullptr;
    QLineEdit* FEdtFruitsToMeasure = nullptr;
    QListWidget* FListBoxConfigurations = nullptr;
    QTextEdit* FRichEdtMeasurementParameters = nullptr;
    QToolButton* FUpDownPrevious = nullptr;
    QToolButton* FUpDownNext = nullptr;
    QLabel* FStatusText = nullptr;
    QLabel* FHistoryStatusText = nullptr; // fruits waiting to be kept
    SeriesStatisticsTable* FGridSeriesStatistics = nullptr;
    QLabel* FLblStoredSeriesSource = nullptr;
    std::vector<std::pair<QPushButton*, const TButtonState*>> FButtons;

    int FShownRevision = -1;
    bool FWaitCursor = false;
    bool FRendering = false;
    QString FFocusedControl;
};

} // namespace qlx::studio
