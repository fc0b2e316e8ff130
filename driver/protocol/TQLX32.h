#pragma once
// The driver object: link owner, request scheduler, reply decoder and the
// state of the setup dialog "QLX Setup x86". It lives on the thread that
// created it, which runs a Qt event loop; only the status word is read
// from other threads. Construct, then Start: the constructor does no I/O.

#include "driver/link/Transports.h"
#include "driver/protocol/CurveComputation.h"
#include "driver/protocol/DriverState.h"
#include "driver/settings/InstrumentSettings.h"
#include "driver/state/DriverWindows.h"
#include "driver/state/SetupControls.h"

#include <QObject>
#include <QTimer>
#include <array>
#include <atomic>
#include <memory>
#include <optional>

namespace qlx::driver {

class TForm2;
struct InstrumentReply;

// The two links the driver may use; tests hand in fakes.
struct Transports {
    std::unique_ptr<ISerialLink> serial;
    std::unique_ptr<IHidLink> hid;

    static Transports real();
};

// A driver timer: a QTimer whose handler tests can also call tick by tick.
class DriverTimer {
public:
    bool enabled() const { return timer_.isActive(); }
    int interval() const { return timer_.interval(); }
    void setEnabled(bool on) { on ? timer_.start() : timer_.stop(); }
    void setInterval(int ms) { timer_.setInterval(ms); }
    QTimer& qtimer() { return timer_; }

private:
    QTimer timer_;
};

// What the reply decoding reports to the open calibration wizard.
enum class CalibrationProgress { Probe, ScaleStage1, ScaleStage2 };
enum class CalibrationStep { ProbeCalibrated, ScaleStage1Done, ScaleStage2Done, EfmFirstDone, EfmSecondDone };

class TQLX32 : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxSamples = RunningReading::MaxSamples;
    // The login: the instrument answers "60382u#".
    static constexpr const char* SerialLogin = "o 70836u";
    static constexpr const char* UsbLogin = "70836u";
    static constexpr std::array<char, 18> QueryLetters{'E', 'M', 'T', 'm', 'n', 'q', 'p', 'g', 'H',
                                                       'F', 'R', 'y', 'V', 'I', 'w', 'd', 'e', 'i'};

    // The graph state shows each finished reading; the configuration record
    // is read from configPath when the driver starts.
    TQLX32(const QString& configPath, TForm2* graph, Transports transports = Transports::real(),
           QObject* parent = nullptr);
    ~TQLX32() override;

    // Opens the link: USB when an instrument answers there, else the serial
    // port stored in the configuration record; then the login goes out and
    // the timers run. May show a message. Only the first call counts.
    void Start();

    // ---- link ----------------------------------------------------------------
    // The one way every command goes to the instrument; dropped while no link is open.
    void SendCommand(const QByteArray& text);
    bool SerialPortOpen() const { return serialOpen_; }
    // Status bit 3: the serial port is open, or the instrument is attached over
    // USB; a device the re-connection search opened counts once it answers the login.
    bool LinkOpen() const { return ((Link.UsbMode && !usbLost_) || serialOpen_) && !attemptUnanswered_; }
    // The user picked the port in ComboBoxDeviceName.
    void ComboBoxDeviceNameChange();
    // The end of the session: the search stops, the instrument is told and
    // the serial port closes.
    void Quit();

    // ---- re-connection (Reconnection.cpp) -------------------------------------
    // A link that was lost (the device went away, or the watchdog found the
    // instrument silent) is looked for again once a second: the serial port
    // of the same name, or the first HID device named "QLX". A device found
    // takes the login; when it answers, the link is back and the settings are
    // read as after the start. A port picked by the user ends the search, and
    // so does quitting.
    DriverTimer ReconnectTimer;
    void ReconnectTimerTimer();
    bool Searching() const { return searching_; }

    // ---- scheduler (Scheduler.cpp) ---------------------------------------------
    DriverTimer Timer1;
    DriverTimer Timer2;
    void Timer1Timer();
    void Timer2Timer();
    // A settings read from its first query ("?E"), as the re-load button starts it.
    void RefreshSettings();
    // Before the setup dialog shows: an empty memo, a settings read when there
    // is a port to read from, the menu item that opened it disabled.
    void PrepareSetup();

    // The status word of the exported API, built afresh (bits 1..10); any thread.
    int StatusWord() const;
    // The tray icon as the link's state shows it now.
    TrayIconState CurrentTrayIcon() const;

    // ---- state ------------------------------------------------------------------
    LinkState Link;
    SchedulerState Scheduler;
    Timer1Steps Steps;
    StatusFlags Status;
    StatusLamps Lamps;
    RunningReading Reading;
    ReadingResults Results;
    ReadBackState ReadBack;
    // The instrument's settings as numbers; the displays that show them are made from these.
    InstrumentSettings Settings;
    SettingEdits Edits;
    BusyState Busy;
    OpenWizards Wizards;
    SetupControls Controls;

    // ---- setup dialog handlers ------------------------------------------------
    // The setting controls (driver/settings/SettingControls.cpp) and the
    // dialog's buttons, menu, status bar and tray icon (driver/state/SetupHandlers.cpp).
    enum class ArrowButton { Up, Down };
    enum class LampColour { None, ButtonFace, Lime, Blue, Red };
    // How StatusBar1DrawPanel draws a panel: a lamp, an image of the image
    // list (21 probe at top, 22 at bottom, 23 neither) or plain text.
    struct PanelLook {
        LampColour lamp = LampColour::None;
        int image = -1;
        bool lowered = false;
    };
    static constexpr int TrayCallbackMessage = 32868;
    static constexpr int TrayLeftDoubleClick = 515;
    static constexpr int TrayRightButtonUp = 517;

    void TriggerScrollClick(ArrowButton button);
    void ForwardScrollClick(ArrowButton button);
    void ReverseScrollClick(ArrowButton button);
    void MeasureSpeedScrollClick(ArrowButton button);
    void MeasureDistanceScrollClick(ArrowButton button);
    void UpDown1Click(ArrowButton button);
    // A spin edit's buttons arm it and step its text; its change handler
    // sends the text only when armed.
    void SensitivityClickAdd();
    void SensitivityClickSub();
    void ResetThresholdClickAdd();
    void ResetThresholdClickSub();
    void SensitivityChange();
    void ResetThresholdChange();
    void TransparentButton2Click(); // re-load from the instrument
    void TransparentButton3Click(); // save on the instrument
    void TransparentButton4Click(); // close, asking about unsaved changes
    void FormClose();               // the dialog is closing
    void CannotEdit();

    void SetupClick(); // emits setupRequested: QLXSetup runs the dialog
    void ShowGraphClick();
    void CheckLoadcellClick();
    void TransparentButton1Click();
    void Loadcell1Click();
    void TransparentButton5Click();
    void EFM1Click();
    void TransparentButton6Click();
    void CalibrateSCALE1Click();
    void TransparentButton7Click();
    void ShutDownClick();
    PanelLook StatusBar1DrawPanel(int panel) const;
    // The tray icon's mouse event (TrayLeftDoubleClick, TrayRightButtonUp).
    void TrayCallback(int mouseEvent);

    // The windows the handlers open; none in a driver without windows.
    void SetWindows(IDriverWindows* windows) { windows_ = windows; }
    IDriverWindows* Windows() const { return windows_; }

signals:
    // The tray menu's "QLX Setup": QLXSetup runs the dialog.
    void setupRequested();
    // Something the dialogs show has changed.
    void stateChanged();
    // A reading ended with a usable curve; the graph window shows it.
    void curveReady(const ReadingCurve& curve);
    // The open calibration wizard's progress moved, or its step was reached.
    void calibrationProgress(CalibrationProgress progress, int value);
    void calibrationStepReached(CalibrationStep step);
    // The probe's reading while its calibration is checked ("523").
    void checkReadingArrived(const QString& reading);
    // The settings read asked its next query (step of steps, as Gauge1 shows it).
    void settingsReadProgress(int step, int steps);
    // The link's state as the tray icon shows it (TrayIcon) may have changed.
    void linkStateChanged();
    // The running curve: a reading's first sample arrived, and each sample
    // scaled as it arrives (mm from the reading's first sample, kg). Samples
    // come only while the instrument's ratios are known.
    void liveReadingStarted();
    void liveSample(float deflectionMm, float forceKg);
    // The instrument's version reply named its generation and model number
    // (0, 0: the reply named none, or the link was lost).
    void instrumentIdentified(int generation, int modelNumber);

private:
    // ---- link (TQLX32.cpp) ----
    bool FindHidInstrument();
    bool SelectStoredPort(const QString& name);
    void OpenStoredPort();
    bool OpenSerialDevice(const QString& portName);
    void nrWriteStr(const QByteArray& text);
    // Writes straight to the serial port, bypassing the deferral.
    void WriteToPort(const QByteArray& text);
    void CloseSerialPort();
    void ComPort1RxChar();
    void nrHid1AfterReceive(const char* buffer, int received);
    void UpdateTreeInfo();
    void UpdateTrayIcon();

    // ---- re-connection (Reconnection.cpp) ----
    // The link is gone: close it, forget what belonged to it, search.
    void LinkLost();
    // Closes the serial port or the HID device.
    void CloseLink();
    // The instrument answered the login on a device the search opened.
    void LinkFound();
    void StopSearch();

    // ---- scheduler (Scheduler.cpp) ----
    void ResetReceiveState();
    void ArmWatchdog();
    void SendNextRequest();

    // ---- decoding (DecodeMessage.cpp, EndOfReading.cpp, SettingsReadBack.cpp) ----
    void DecodeMessage();
    void ApplyReply(const InstrumentReply& reply);
    void CalibrationReply(const InstrumentReply& reply);
    void LoginReply(bool accepted);
    void SetStatusBits(unsigned char bits);
    void SampleReply(const InstrumentReply& reply);
    void BeginLiveReading(double firstDeflectionRaw);
    void EndOfReading(int triggerRaw);
    void SizeReply(double size);
    void MassReply(double mass);
    void SaveProgressReply(int progress);
    void BusyReply();
    void BusyMessage(const QString& text);
    void StartupErrorReply();
    void DecodeSettingsReply(char letter, const char* value);
    // Fills the setting's value and display; false for a letter it does not know.
    bool TakeSetting(char letter, const char* value);
    void VersionStep(const char* value);

    // ---- setup handlers (SettingControls.cpp, SetupHandlers.cpp) ----
    void MarkSettingChanged(int bit);
    void StepSpinEdit(std::optional<int>& setting, TextControl& edit, bool& armed, bool up, int min, int max);
    template <typename Wizard>
    void RunWizard(Wizard& wizard, Wizard*& slot);

    TForm2* graph_;
    Transports transports_;
    IDriverWindows* windows_ = nullptr;
    bool started_ = false;
    std::atomic<bool> serialOpen_{false};
    std::atomic<bool> usbLost_{false}; // the USB instrument went away (read error)
    bool searching_ = false;
    // A device the search opened that has not answered the login yet.
    std::atomic<bool> attemptUnanswered_{false};
    // The search found the instrument; the end of its settings read allows
    // the next loss its own not-responding message.
    bool reconnected_ = false;
    // Serial bytes read but not yet framed. A message box of the decoder runs
    // a nested event loop that may receive more; they queue up behind these,
    // so messages keep their order.
    QByteArray rxPending_;
    qsizetype rxPos_ = 0;
};

} // namespace qlx::driver
