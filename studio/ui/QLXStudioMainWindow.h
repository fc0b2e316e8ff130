#pragma once
// The workbench's main window: four category panels with the device
// controls, the configurations, the selected measurement and the summary,
// and a status bar. It hands every user action to the form's handler and
// draws the form's state after it (and whenever the form asks in the middle
// of one); a failure that escapes a handler is shown by the general
// exception display.

#include "studio/app/UQLXStudioMainForm.h"
#include "studio/ui/HelpWindow.h"

#include <QHash>
#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>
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

    // The keys of the main actions, as the help window lists them; each
    // button's key is also shown in its tool tip.
    using TShortcut = HelpWindow::TKey;
    const QList<TShortcut>& shortcuts() const { return FShortcuts; }
    // F1: a short help with the keys; its "About" shows the program's and the
    // driver library's versions and the licence (AboutText.h).
    void showHelp();
    void showAbout();
    void setAboutText(const QString& AText) { FAboutText = AText; }

protected:
    void showEvent(QShowEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    // While a modal dialog is open, no click reaches the window: its buttons
    // show so.
    bool event(QEvent* AEvent) override;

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
    void buildShortcuts();
    // A key that presses AButton, whose panel is APanel.
    void addButtonShortcut(const char* AButton, TCategoryPanel APanel, const QKeySequence& AKey, const QString& AAction);
    void addShortcut(const QKeySequence& AKey, const QString& AAction, const std::function<void()>& AAct);
    // As the user would: the panel opened (the form decides whether it may),
    // the button focused (which ends an edit under way), then pressed.
    void pressByShortcut(QPushButton* AButton, TCategoryPanel APanel);
    // The placement of the last run: at the first showing; kept at closing.
    void restorePlacement();
    void savePlacement();
    // The fruits field's text, whatever set it: digits become the form's
    // number; any other text is refused and the number shown again. Set
    // while the field is not being edited, it is a finished edit.
    void takeFruitsToMeasure(const QString& AText);
    void renderFruitsToMeasure();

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
    QObject* FFruitsToMeasureExit = nullptr;
    QListWidget* FListBoxConfigurations = nullptr;
    QTextEdit* FRichEdtMeasurementParameters = nullptr;
    QToolButton* FUpDownPrevious = nullptr;
    QToolButton* FUpDownNext = nullptr;
    QLabel* FStatusText = nullptr;
    QLabel* FStatusNote = nullptr;
    SeriesStatisticsTable* FGridSeriesStatistics = nullptr;
    QLabel* FLblStoredSeriesSource = nullptr;
    std::vector<std::pair<QPushButton*, const TButtonState*>> FButtons;
    QHash<const QPushButton*, QKeySequence> FShortcutOf;
    QList<TShortcut> FShortcuts;
    bool FBlockedByModal = false;
    QPointer<QWidget> FHelpWindow;
    QString FAboutText;

    int FShownRevision = -1;
    bool FWaitCursor = false;
    bool FRendering = false;
    QString FFocusedControl;
};

} // namespace qlx::studio
