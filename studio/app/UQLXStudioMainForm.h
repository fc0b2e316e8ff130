#pragma once
// The workbench's main window without its widgets: the laboratory workflow
// (configurations, one fruit or a series with pause and continue, clearing,
// the connection state) and the display of the series (selected curve with
// its regression lines, evaluation text, summary chart, panel heights).
// The Qt window forwards the user's actions to the handlers and draws the
// control fields after each; within a handler, Changed() has them drawn
// before the user or a peer is waited for.

#include "common/Clock.h"
#include "studio/app/KnownFolders.h"
#include "studio/app/MainFormControls.h"
#include "studio/app/SeriesStatistics.h"
#include "studio/exchange/LumoraParameters.h"
#include "studio/model/QLXTypes.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qlx {
class IMessagePresenter;
enum class MessageIcon;
enum class MessageButtons;
enum class MessageAnswer;
} // namespace qlx

namespace qlx::studio {

class IQLX;
class IQLXConnectionWatcher;
class IUiThreadDispatcher;
class IMainFormDialogs;
class IMeasurementChart;
class ISummaryChart;
class IMainFormExchange;
class IMainFormLogging;
class IMainFormSeriesFiles;
class IMainFormHistory;
struct THistoryStoredSeries;
struct TOpenedSeries;
class TClassRegister;
class TQLXMeasurement;
class TQLXMeasurementConfiguration;
class TQLXMeasurementConfigurations;
class TQLXMeasurementEvaluationConfiguration;
class TQLXStudioSettings;

// What the main window is made with. The driver binding and the watcher are
// handed over; the rest must outlive the window.
struct TQLXStudioMainFormParts {
    std::unique_ptr<IQLX> QLX;
    std::unique_ptr<IQLXConnectionWatcher> QLXWatcherThread; // watches QLX
    IUiThreadDispatcher& UiThread;
    IMessagePresenter& Messages;
    IMainFormDialogs& Dialogs;
    IMeasurementChart& ChartMeasurement;
    ISummaryChart& ChartSummary;
    IMainFormExchange& Exchange;
    IMainFormLogging& Logging;
    IMainFormSeriesFiles& SeriesFiles;
    QString AppVersion;               // four numbers, e.g. 11.8.18.0
    QStringList Arguments;            // the command line, program name first
    TKnownFolders Folders = PlatformKnownFolders();
    TClock Now = SystemClock; // local time
    IMainFormHistory* History = nullptr; // none: nothing is kept
};

class TQLXStudioMainForm : public QObject {
    Q_OBJECT
public:
    enum TAllMeasurementsState { msNotRunning, msRunning, msPaused };

    // Creation (FormCreate): caption, folders, class register, settings and
    // configurations with their defaults. No file is read yet.
    explicit TQLXStudioMainForm(TQLXStudioMainFormParts AParts, QObject* AParent = nullptr);
    // FormDestroy: frees in order; the watcher ends before the driver binding.
    ~TQLXStudioMainForm() override;

    // ---- Called at start-up
    void QLXConnect();
    void Initialize();

    // ---- Lumora
    // Lumora's "I am alive", with where it listens (its messaging window;
    // on Linux the path of its endpoint), as the workbench's endpoint hears it.
    void StudioEndpointLumoraIsAlive(const QString& ALumoraMessagingWindowHandle);
    void TimerLumoraCheckTimer();
    // True for one second after each "I am alive".
    bool IsLumoraAlive() const;

    // ---- Window events
    void FormShow(int AScreenHeight);
    bool FormCloseQuery();
    void FormClose();
    void FormResize(int ACategoryPanelGroupHeight);
    void CategoryPanelCollapse(TCategoryPanel APanel);
    void CategoryPanelExpand(TCategoryPanel APanel);

    // ---- Device panel
    void BitBtnMoveStampTopClick();
    void EdtFruitsToMeasureExit();
    void BitBtnQLXSettingsClick();
    void BitBtnAppSettingsClick();

    // ---- Configuration panel
    void ListBoxConfigurationsClick(int AItemIndex);
    void BitBtnNewConfigurationClick();
    void BitBtnCopyConfigurationClick();
    void BitBtnEditConfigurationClick();
    void BitBtnDeleteConfigurationClick();

    // ---- Measurement and summary panels
    void BitBtnOneMeasurementClick();
    void BitBtnAllMeasurementsClick();
    void BitBtnClearMeasurementsClick();
    void BitBtnTransmitToLumoraClick();
    void BitBtnExportSummaryDataClick();
    // The printable report of the series as a PDF file.
    void BitBtnReportSeriesClick();
    // A stored series, read from a folder of experiment logs or from chosen
    // log files, evaluated with the active configuration; only while no
    // series is held.
    void MenuItemOpenSeriesFolderClick();
    void MenuItemOpenSeriesFilesClick();
    // The history window; only while no series is running.
    void BitBtnHistoryClick();
    // A series from the history, shown as a re-analysis with the active
    // configuration: not measured, logged, sent to Lumora or kept again.
    // Only while no series is held.
    void OpenHistorySeries(const THistoryStoredSeries& ASeries);
    void UpDownMeasurementSelectionClick(int APosition);
    void ChartMeasurementDblClick();
    void ChartSummaryClickSeries(int ATag);
    // The tag of the legend entry under the mouse, none when no entry was hit.
    void ChartSummaryClickLegend(std::optional<int> ATag);

    // ---- What the window and the tests read
    TAllMeasurementsState AllMeasurementsState() const { return FAllMeasurementsState; }
    const std::vector<std::unique_ptr<TQLXMeasurement>>& MeasurementSeries() const { return FQLXMeasurementSeries; }
    TQLXMeasurementConfiguration* CurrentConfiguration() const { return FCurrentQLXMeasurementConfiguration; }
    const TQLXMeasurementConfigurations& Configurations() const { return *FQLXMeasurementConfigurations; }
    TQLXStudioSettings& Settings() { return *FQLXStudioSettings; }
    const QString& AppSettingsFolder() const { return FAppSettingsFolder; }
    const QString& SettingsFilename() const { return FQLXStudioSettingsFilename; }
    const QString& CurrentLoggingDirectory() const { return FCurrentLoggingDirectory; }
    const std::optional<TLumoraParameters>& CurrentLumoraParameters() const { return FCurrentLumoraParameters; }
    // Where the series held was read from; empty for a measured series.
    const QString& StoredSeriesSource() const { return FStoredSeriesSource; }
    // Why fruits wait to be kept in the history; empty when none waits.
    QString HistoryStatusText() const;
    // The user declined to create a first configuration: the program ends.
    bool Terminated() const { return FTerminated; }

    // ---- Control state, named after the controls
    QString Caption;
    int ClientWidth = 784;
    int ClientHeight = 999;
    int MinWidth = 750;  // of the whole window, frame included
    int MinHeight = 700;
    int Height = 0;      // whole window; set when first shown
    TCursor Cursor = TCursor::Default;
    QString ActiveControl; // name of the control that should have the focus

    int CategoryPanelGroupHeight = 0;
    TCategoryPanelState CategoryPnlDeviceControl;
    TCategoryPanelState CategoryPnlConfiguration;
    TCategoryPanelState CategoryPnlMeasurement;
    TCategoryPanelState CategoryPnlSummary;

    QString LblFruitsToMeasure;
    TNumberEditState EdtFruitsToMeasure;
    TButtonState BitBtnMoveStampTop;
    TButtonState BitBtnQLXSettings;
    TButtonState BitBtnAppSettings;

    TListBoxState ListBoxConfigurations;
    TButtonState BitBtnNewConfiguration;
    TButtonState BitBtnCopyConfiguration;
    TButtonState BitBtnEditConfiguration;
    TButtonState BitBtnDeleteConfiguration;

    TRichTextState RichEdtMeasurementParameters;
    TUpDownState UpDownMeasurementSelection;
    TButtonState BitBtnOneMeasurement;
    TButtonState BitBtnAllMeasurements;
    TButtonState BitBtnClearMeasurements;
    TButtonState BitBtnTransmitToLumora;
    TButtonState BitBtnExportSummaryData;
    TButtonState BitBtnReportSeries;
    TButtonState BitBtnOpenSeries;
    TButtonState BitBtnHistory;
    TStatisticsGridState GridSeriesStatistics;

    TStatusBarState StatusBar;

signals:
    // The window draws the control fields now, in the middle of a handler
    // (after each handler it draws them anyway).
    void Changed();
    // The application is to end after the current event.
    void TerminateRequested();

private:
    // ---- Operations the handlers share
    void DisableDeviceButtons();
    void RestoreDeviceButtons();
    void LockPanels();
    void UnlockPanels();
    void BeginMeasurementLock();
    void EndMeasurementLock();
    void UpdateConnectionStatus();
    // The watcher's notifications, handed over to the user-interface thread.
    void QLXConnectionLost();
    void QLXConnectionEstablished();
    void EnsureDataDirectory();
    void LoadSettings();
    void SaveSettings();
    void LoadConfigurationList();
    void SelectLastActiveConfiguration();
    void ActivateConfiguration(const QString& AName);
    void CreateConfiguration(bool ACopy);
    // A new configuration's file in the data directory; false after telling
    // the user why it cannot be written.
    bool WriteNewConfiguration(const TQLXMeasurementEvaluationConfiguration& AEvaluation);
    void SaveCurrentConfiguration();
    // One fruit in the execution dialog, evaluated, shown, added to the
    // summary and logged; false when the dialog was aborted or the link lost.
    bool RunMeasurement();
    // The chart as it was before a reading's running curve: the selected
    // fruit, or nothing.
    void ShowChartWithoutRunningCurve();
    // Hands the selected measurement to Lumora and notes the outcome in the
    // status bar ("Fruit 5 sent to Lumora").
    bool TransmitSelectedMeasurement();
    void SetAllMeasurementsNotRunning();
    void SetAllMeasurementsRunning();
    void SetAllMeasurementsPaused();
    void ShowSelectedMeasurement();
    void ShowEvaluationDetails();
    void AddMeasurementToSummary();
    void ClearSummaryChart();
    void ArrangeCategoryPanels();
    void UpdateSeriesStatistics();

    // Has the window draw the control fields before the handler waits for
    // the user (a message, a dialog) or a peer, or goes on for long.
    void DrawNow();
    TCategoryPanelState& Panel(TCategoryPanel APanel);
    void SetPanelCollapsed(TCategoryPanel APanel, bool ACollapsed);
    MessageAnswer ShowMessage(const QString& AText, MessageIcon AIcon, MessageButtons AButtons);
    void Terminate();
    void RunAllMeasurementsLoop(int& ARemaining, bool AUseLumora);
    void AppendMeasurement(TDataPoints ADataPoints);
    // A measurement of the curve with every evaluation of the active
    // configuration run on it; the first evaluation failure is kept in
    // AFailure and the measurement is complete all the same.
    std::unique_ptr<TQLXMeasurement> EvaluatedMeasurement(TDataPoints ADataPoints, std::exception_ptr& AFailure) const;
    // AKeep: kept in the history as a re-analysis (a series from the
    // history itself is there already).
    void OpenStoredSeries(std::optional<TOpenedSeries> ASeries, bool AKeep);
    // Clear without the question: the series, the charts and what belongs to it.
    void ClearSeries();
    // True (after telling the user) when the series held was read from logs.
    bool RefusedForStoredSeries();
    TQLXMeasurement& SelectedMeasurement() const;

    // Fields in the order the workbench has always kept them.
    QDateTime FLastLumoraIsAliveMessageTimestamp;
    QString FLumoraMessagingWindowHandle;
    QString FAppSettingsFolder;
    QString FQLXStudioSettingsFilename;
    QString FCurrentLoggingDirectory;
    std::unique_ptr<TClassRegister> FClassRegister;
    std::unique_ptr<IQLX> FQLX;
    std::unique_ptr<IQLXConnectionWatcher> FQLXWatcherThread;
    std::unique_ptr<TQLXStudioSettings> FQLXStudioSettings;
    std::unique_ptr<TQLXMeasurementConfigurations> FQLXMeasurementConfigurations;
    TQLXMeasurementConfiguration* FCurrentQLXMeasurementConfiguration = nullptr;
    std::vector<std::unique_ptr<TQLXMeasurement>> FQLXMeasurementSeries;
    // Holds the series' fruits but the last one when a fruit was just added.
    TSeriesStatisticsAccumulator FSeriesStatistics;
    TAllMeasurementsState FAllMeasurementsState = msNotRunning;
    std::optional<TLumoraParameters> FCurrentLumoraParameters;
    QString FStoredSeriesSource;
    QString FStoredSeriesFolder;

    // The remembered enabled states of "Top", "ONE" and "ALL".
    struct TRememberedDeviceButtons {
        bool MoveStampTop = false;
        bool OneMeasurement = true;
        bool AllMeasurements = true;
    } FRememberedDeviceButtons;

    IUiThreadDispatcher& FUiThread;
    IMessagePresenter& FMessages;
    IMainFormDialogs& FDialogs;
    IMeasurementChart& FChartMeasurement;
    ISummaryChart& FChartSummary;
    IMainFormExchange& FExchange;
    IMainFormLogging& FLogging;
    IMainFormSeriesFiles& FSeriesFiles;
    IMainFormHistory* FHistory;
    TClock FNow;
    bool FShown = false;
    bool FTerminated = false;
    // Notifications still queued for the user-interface thread check this
    // token: closed by FormClose, gone with the window.
    std::shared_ptr<bool> FNotificationsOpen = std::make_shared<bool>(true);
};

} // namespace qlx::studio
