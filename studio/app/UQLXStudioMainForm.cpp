// Creation and destruction of the main window, first show and closing, the
// connection state, the device panel and the locks around measurements.
#include "studio/app/UQLXStudioMainForm.h"

#include "common/MessageSeam.h"
#include "studio/app/CommandLineSwitches.h"
#include "studio/app/MainFormDialogs.h"
#include "studio/app/MainFormHistory.h"
#include "studio/app/MainFormThreads.h"
#include "studio/app/SettingsFileActions.h"
#include "studio/binding/IQLX.h"
#include "studio/model/UClassRegister.h"
#include "studio/model/UQLXMeasurement.h"
#include "studio/model/UQLXMeasurementConfigurations.h"

#include <QDir>
#include <QScopeGuard>

namespace qlx::studio {
namespace {

// The last field is true for every button made here; only the enabled flag varies, and it defaults
// to true.
TButtonState Button(const char* ACaption, const char* AHint, bool AEnabled = true)
{
    return {QString::fromUtf8(ACaption), QString::fromUtf8(AHint), AEnabled, true};
}

// Used as the collapsed height of every category panel.
constexpr int CategoryPanelCaptionHeight = 28;

TCategoryPanelState PanelState(const char* ACaption, int AHeight)
{
    TCategoryPanelState panel;
    panel.Caption = QString::fromUtf8(ACaption);
    panel.Height = AHeight;
    panel.CollapsedHeight = CategoryPanelCaptionHeight;
    return panel;
}

QString MessageCaption(MessageIcon AIcon)
{
    // Warning and Exclamation share one caption; Question, and any value not listed, fall through
    // to "Confirm".
    switch (AIcon) {
    case MessageIcon::Warning:
    case MessageIcon::Exclamation:
        return QStringLiteral("Warning");
    case MessageIcon::Error:
        return QStringLiteral("Error");
    case MessageIcon::Information:
        return QStringLiteral("Information");
    case MessageIcon::Question:
        break;
    }
    return QStringLiteral("Confirm");
}

} // namespace

TQLXStudioMainForm::TQLXStudioMainForm(TQLXStudioMainFormParts AParts, QObject* AParent)
    : QObject(AParent)
    , FUiThread(AParts.UiThread)
    , FMessages(AParts.Messages)
    , FDialogs(AParts.Dialogs)
    , FChartMeasurement(AParts.ChartMeasurement)
    , FChartSummary(AParts.ChartSummary)
    , FExchange(AParts.Exchange)
    , FLogging(AParts.Logging)
    , FSeriesFiles(AParts.SeriesFiles)
    , FHistory(AParts.History)
    , FNow(std::move(AParts.Now))
{
    Caption = QStringLiteral("QLXSTUDIO ") + AParts.AppVersion;
    if (HasDebugModeSwitch(AParts.Arguments))
        Caption += QStringLiteral(" (DEBUG MODE ENABLED)");

    // The register is created and filled before the configurations, which are built on it below.
    FClassRegister = std::make_unique<TClassRegister>();
    RegisterBuiltInEvaluations(*FClassRegister);

    FQLX = std::move(AParts.QLX);
    FQLXWatcherThread = std::move(AParts.QLXWatcherThread);
    // The watcher calls these on its own thread: they only queue the work for
    // the user-interface thread, where a closed or destroyed window drops it.
    // Each is a handler of its own there, after which the window draws.
    const std::weak_ptr<bool> open = FNotificationsOpen;
    // handOver turns a member step into a callable that the watcher can run on its own thread. The
    // callable only posts the step. On the user-interface thread, the step runs only while the
    // token still exists and is true, and the guard runs DrawNow after it even when the step
    // throws.
    auto handOver = [this, open](void (TQLXStudioMainForm::*AStep)()) {
        return [this, open, AStep] {
            FUiThread.Post([this, open, AStep] {
                // The lock fails once the window is destroyed, because the window holds the only
                // lasting shared owner; FormClose sets the value to false before that.
                const std::shared_ptr<bool> stillOpen = open.lock();
                if (!stillOpen || !*stillOpen)
                    return;
                const auto draw = qScopeGuard([this] { DrawNow(); });
                (this->*AStep)();
            });
        };
    };
    FQLXWatcherThread->SetNotifications(handOver(&TQLXStudioMainForm::QLXConnectionLost),
                                        handOver(&TQLXStudioMainForm::QLXConnectionEstablished));

    FQLXStudioSettings = std::make_unique<TQLXStudioSettings>(AParts.Folders);
    FAppSettingsFolder = FQLXStudioSettings->AppSettingsFolder();
    FQLXStudioSettingsFilename = FQLXStudioSettings->SettingsFilename();
    FQLXMeasurementConfigurations = std::make_unique<TQLXMeasurementConfigurations>(*FClassRegister);
    FAllMeasurementsState = msNotRunning;

    CategoryPnlDeviceControl = PanelState("DEVICE CONTROL", 105);
    CategoryPnlConfiguration = PanelState("CONFIGURATION", 136);
    CategoryPnlMeasurement = PanelState("MEASUREMENT", 371);
    // The summary panel starts with height 0, disabled and collapsed.
    CategoryPnlSummary = PanelState("SUMMARY", 0);
    CategoryPnlSummary.Enabled = false;
    CategoryPnlSummary.Collapsed = true;

    LblFruitsToMeasure = QStringLiteral("Fruits to measure");
    EdtFruitsToMeasure.Hint = QStringLiteral("Number of fruits to measure (All)");
    BitBtnMoveStampTop = Button("Top", "Move stamp top");
    BitBtnQLXSettings = Button("QLX SETUP", "QLX settings");
    BitBtnAppSettings = Button("APP SETUP", "Application settings");
    ListBoxConfigurations.Hint = QStringLiteral("Available configurations");
    BitBtnNewConfiguration = Button("New", "Create new configuration");
    BitBtnCopyConfiguration = Button("Copy", "Copy selected configuration");
    BitBtnEditConfiguration = Button("Edit", "Edit selected configuration");
    BitBtnDeleteConfiguration = Button("Del", "Delete selected configuration");
    BitBtnOneMeasurement = Button("ONE", "Do one measurement");
    BitBtnAllMeasurements = Button("ALL", "Do measurements of all fruits");
    BitBtnClearMeasurements = Button("Clear", "Clear measurements", false);
    BitBtnTransmitToLumora = Button("Lumora", "Transmit measurement result to Lumora", false);
    // Visibility later follows IsLumoraAlive through TimerLumoraCheckTimer.
    BitBtnTransmitToLumora.Visible = false; // shown while the peer is alive
    BitBtnExportSummaryData = Button("EXP", "Export summary data to file");
    BitBtnReportSeries = Button("PDF", "Print series report to PDF file");
    BitBtnOpenSeries = Button("Open series…", "Open a stored series (experiment logs) and evaluate it with the "
                                              "active configuration");
    BitBtnHistory = Button("History", "The history of measurements: find, compare and reopen series (Ctrl+H)");
    StatusBar.SimpleText = QStringLiteral("QLX NOT CONNECTED");
}

TQLXStudioMainForm::~TQLXStudioMainForm()
{
    *FNotificationsOpen = false;
    FCurrentLumoraParameters.reset();
    // Frees in a fixed order: Lumora parameters, series, configurations and settings, then the
    // watcher, the binding and the class register.
    FQLXMeasurementSeries.clear();
    FCurrentQLXMeasurementConfiguration = nullptr;
    FQLXMeasurementConfigurations.reset();
    FQLXStudioSettings.reset();
    // The thread ends (if closing has not ended it) before the binding goes.
    std::unique_ptr<IQLXConnectionWatcher> watcher = std::move(FQLXWatcherThread);
    watcher.reset();
    FQLX.reset();
    FClassRegister.reset();
}

// ---- Start-up

void TQLXStudioMainForm::QLXConnect()
{
    FQLX->Init();
    // Without a connection after Init, the device buttons are disabled, and their states are
    // remembered for RestoreDeviceButtons on re-connection.
    if (!FQLX->Connected())
        DisableDeviceButtons();
    UpdateConnectionStatus();
}

void TQLXStudioMainForm::Initialize()
{
    // Order matters: the folder exists before the settings load, the settings come before the
    // fruit count and data directory, and the configuration list comes before the last active
    // configuration is selected.
    if (!QDir(FAppSettingsFolder).exists())
        CreateAppSettingsFolder(FAppSettingsFolder);
    LoadSettings();
    EdtFruitsToMeasure.Value = FQLXStudioSettings->FruitsToMeasure();
    EnsureDataDirectory();
    LoadConfigurationList();
    SelectLastActiveConfiguration();
}

void TQLXStudioMainForm::LoadSettings()
{
    studio::LoadSettings(*FQLXStudioSettings, FQLXStudioSettingsFilename);
}

void TQLXStudioMainForm::SaveSettings()
{
    studio::SaveSettings(*FQLXStudioSettings, FQLXStudioSettingsFilename);
}

void TQLXStudioMainForm::EnsureDataDirectory()
{
    studio::EnsureDataDirectory(FQLXStudioSettings->DataDirectory());
}

// ---- Window events

void TQLXStudioMainForm::FormShow(int AScreenHeight)
{
    // Only the first show does the work below, so the watcher is resumed once.
    if (FShown)
        return;
    FShown = true;
    // This is only a warning; the window is still shown.
    if (AScreenHeight < 768)
        ShowMessage(QStringLiteral("Current vertical screen resolution is to low to display QLXStudio application correctly!"),
                    MessageIcon::Warning, MessageButtons::OK);
    // The window starts at its minimum height, 700 unless MinHeight was changed.
    Height = MinHeight;
    ActiveControl = QStringLiteral("ListBoxConfigurations");
    FQLXWatcherThread->ResumeWork();
}

bool TQLXStudioMainForm::FormCloseQuery()
{
    return ShowMessage(QStringLiteral("Do you really want to close QLXSTUDIO application?"), MessageIcon::Question,
                       MessageButtons::YesNo)
        == MessageAnswer::Yes;
}

void TQLXStudioMainForm::FormClose()
{
    *FNotificationsOpen = false;
    FQLXWatcherThread->TerminateAndWait();
}

// ---- Lumora's is-alive messages

void TQLXStudioMainForm::StudioEndpointLumoraIsAlive(const QString& ALumoraMessagingWindowHandle)
{
    // The latest message's handle replaces the earlier one. The check runs at once, so the Lumora
    // button appears without waiting for the timer.
    FLastLumoraIsAliveMessageTimestamp = FNow();
    FLumoraMessagingWindowHandle = ALumoraMessagingWindowHandle;
    TimerLumoraCheckTimer();
}

bool TQLXStudioMainForm::IsLumoraAlive() const
{
    if (!FLastLumoraIsAliveMessageTimestamp.isValid())
        return false;
    // With abs, a timestamp 400 ms in the future still counts as alive; 1000 ms or more apart, in
    // either direction, does not.
    return std::abs(FLastLumoraIsAliveMessageTimestamp.msecsTo(FNow())) < 1000;
}

void TQLXStudioMainForm::TimerLumoraCheckTimer()
{
    BitBtnTransmitToLumora.Visible = IsLumoraAlive();
}

// ---- Connection state and device buttons

void TQLXStudioMainForm::DisableDeviceButtons()
{
    // Each enabled state is saved before the button is disabled. Calls must alternate with
    // RestoreDeviceButtons, because a second call before a restore remembers states that are
    // already disabled.
    FRememberedDeviceButtons.MoveStampTop = BitBtnMoveStampTop.Enabled;
    BitBtnMoveStampTop.Enabled = false;
    FRememberedDeviceButtons.OneMeasurement = BitBtnOneMeasurement.Enabled;
    BitBtnOneMeasurement.Enabled = false;
    FRememberedDeviceButtons.AllMeasurements = BitBtnAllMeasurements.Enabled;
    BitBtnAllMeasurements.Enabled = false;
    StatusBar.Enabled = false;
}

void TQLXStudioMainForm::RestoreDeviceButtons()
{
    BitBtnMoveStampTop.Enabled = FRememberedDeviceButtons.MoveStampTop;
    BitBtnOneMeasurement.Enabled = FRememberedDeviceButtons.OneMeasurement;
    BitBtnAllMeasurements.Enabled = FRememberedDeviceButtons.AllMeasurements;
    StatusBar.Enabled = true;
}

void TQLXStudioMainForm::UpdateConnectionStatus()
{
    StatusBar.SimpleText = FQLX->Connected() ? QStringLiteral("QLX connected") : QStringLiteral("QLX not connected");
}

void TQLXStudioMainForm::QLXConnectionLost()
{
    // This runs on the user-interface thread through handOver; the message waits for the user with
    // the buttons already drawn disabled.
    DisableDeviceButtons();
    UpdateConnectionStatus();
    ShowMessage(QStringLiteral("Connection to QLX lost! Please check your device."), MessageIcon::Error,
                MessageButtons::OK);
}

void TQLXStudioMainForm::QLXConnectionEstablished()
{
    RestoreDeviceButtons();
    UpdateConnectionStatus();
    ShowMessage(QStringLiteral("Re-connected to QLX."), MessageIcon::Information, MessageButtons::OK);
}

void TQLXStudioMainForm::LockPanels()
{
    // Device control and configuration are collapsed and disabled during a measurement.
    // UnlockPanels re-enables them but does not expand them again.
    SetPanelCollapsed(TCategoryPanel::DeviceControl, true);
    CategoryPnlDeviceControl.Enabled = false;
    SetPanelCollapsed(TCategoryPanel::Configuration, true);
    CategoryPnlConfiguration.Enabled = false;
    UpDownMeasurementSelection.Enabled = false;
    BitBtnClearMeasurements.Enabled = false;
    BitBtnTransmitToLumora.Enabled = false;
}

void TQLXStudioMainForm::UnlockPanels()
{
    // Controls that depend on the series come back only when a series exists; with an empty series
    // they stay disabled as LockPanels left them.
    if (!FQLXMeasurementSeries.empty()) {
        UpDownMeasurementSelection.Enabled = true;
        BitBtnClearMeasurements.Enabled = true;
        BitBtnTransmitToLumora.Enabled = true;
    }
    CategoryPnlDeviceControl.Enabled = true;
    CategoryPnlConfiguration.Enabled = true;
}

void TQLXStudioMainForm::BeginMeasurementLock()
{
    // Each BeginMeasurementLock needs a matching EndMeasurementLock, since restoring relies on the
    // states saved here.
    DisableDeviceButtons();
    LockPanels();
}

void TQLXStudioMainForm::EndMeasurementLock()
{
    RestoreDeviceButtons();
    UnlockPanels();
}

// ---- Device panel

void TQLXStudioMainForm::BitBtnMoveStampTopClick()
{
    DisableDeviceButtons();
    // The guard restores the buttons even when Back throws.
    const auto restore = qScopeGuard([this] { RestoreDeviceButtons(); });
    FQLX->Back();
}

void TQLXStudioMainForm::EdtFruitsToMeasureExit()
{
    // An empty field becomes 1 before it is stored and saved.
    if (!EdtFruitsToMeasure.Value)
        EdtFruitsToMeasure.Value = 1;
    FQLXStudioSettings->SetFruitsToMeasure(quint16(*EdtFruitsToMeasure.Value));
    SaveSettings();
}

void TQLXStudioMainForm::BitBtnQLXSettingsClick()
{
    // The watcher is suspended while the device setup runs, and the guard resumes it even when
    // Setup throws.
    FQLXWatcherThread->SuspendWork();
    const auto resume = qScopeGuard([this] { FQLXWatcherThread->ResumeWork(); });
    FQLX->Setup();
}

void TQLXStudioMainForm::BitBtnAppSettingsClick()
{
    // The old data directory is kept for comparison after the dialog; only a change reloads the
    // configuration list from the new directory.
    const QString dataDirectory = FQLXStudioSettings->DataDirectory();
    FDialogs.ShowAppSettings(*FQLXStudioSettings, FAppSettingsFolder);
    SaveSettings();
    // History is optional and null when nothing is kept.
    if (FHistory)
        FHistory->SettingsChanged(*FQLXStudioSettings);
    if (FQLXStudioSettings->DataDirectory() != dataDirectory) {
        EnsureDataDirectory();
        LoadConfigurationList();
        SelectLastActiveConfiguration();
    }
}

// ---- Shared helpers

MessageAnswer TQLXStudioMainForm::ShowMessage(const QString& AText, MessageIcon AIcon, MessageButtons AButtons)
{
    DrawNow(); // the window shows the state the message speaks of
    return FMessages.present({MessageCaption(AIcon), AText, AIcon, AButtons});
}

void TQLXStudioMainForm::DrawNow()
{
    emit Changed();
}

void TQLXStudioMainForm::Terminate()
{
    // The flag is set before the signal, so Terminated() is already true for whoever reacts to it.
    FTerminated = true;
    emit TerminateRequested();
}

} // namespace qlx::studio
