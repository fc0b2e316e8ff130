#pragma once
// The driver object's state, in groups by what it belongs to. Plain data:
// the driver object changes it on its own thread; what other threads read
// (the status word) is atomic.

#include "driver/link/MessageFramer.h"
#include "driver/settings/ConfigRecord.h"

#include <QByteArrayList>
#include <QString>
#include <array>
#include <atomic>

namespace qlx::driver {

struct TAutoCalibrate;
struct TCheckCalibrate;
struct TForm4;
struct TForm13;

// The link to the instrument and the record that stores its serial port.
struct LinkState {
    // Decided at the start: an instrument answered on USB. Read by other threads (status bit 3).
    std::atomic<bool> UsbMode{false};
    bool FPortOpened = false; // the driver opened the link itself; the watchdog guards it
    bool FPortChosen = false; // the user picked a port; closing the setup dialog stores it
    bool FLoggedIn = false;   // the instrument answered the login
    MessageFramer Receiver;
    QString ConfigPath;
    ConfigRecord Config;
    QString DeviceName;   // the serial component's device name
    QString LinkPortName; // the serial port of the link, the one searched for
};

// The settings read, the watchdog and the deferred sending.
struct SchedulerState {
    int SequenceIndex = -1; // the last query sent; -1 before the first
    bool LinkWatch = false; // the watchdog counts silence
    int TickCount = 0;
    int SilentCount = 0;
    bool DeferNextCommand = false;
    // Commands parked until the next Timer2 tick, in order: one that arrives
    // while another waits is queued behind it, never put in its place.
    QByteArray PendingSerialCommand;
    QByteArrayList PendingUsbCommands;
    bool NotRespondingShown = false;
};

// Steps the decoder leaves to Timer1.
struct Timer1Steps {
    bool ShowLoginLine = false;
    bool ShowVersionLines = false;
    bool ShowNewModelControls = false;
    bool ProbeCalibrationDone = false;
    bool ScaleStepEDone = false;
    bool ScaleStepDDone = false;
    bool EfmStepKDone = false;
    bool EfmStepWDone = false;
};

// The flags of the status word; other threads read them.
struct StatusFlags {
    std::atomic<bool> FFirmnessReady{false};
    std::atomic<bool> FSizeReady{false};
    std::atomic<bool> ProbeAtTop{false};
    std::atomic<bool> ProbeAtBottom{false};
    std::atomic<bool> InstrumentResponding{false};
    std::atomic<bool> FMassReady{false};
    std::atomic<bool> FHasScale{false};
    std::atomic<bool> SetupOpen{false};
};

// The instrument's lamps as its last status reply set them; the setup
// dialog's status bar draws them.
struct StatusLamps {
    bool StatusLampGreen = false;
    bool StatusLampBlue = false;
    bool StatusLampRed = false;
};

// The reading in progress: its samples, raw until the end of the reading
// scales them in place.
struct RunningReading {
    static constexpr int MaxSamples = 4000;

    std::array<double, MaxSamples> FForce{};
    std::array<double, MaxSamples> FDeflection{};
    int SampleCount = 0;
    int DroppedSamples = 0;   // samples beyond the arrays
    int MalformedSamples = 0; // samples without "," or with numbers no instrument can mean
    // The scaling of the running curve, fixed at the reading's first sample.
    struct LiveScale {
        bool usable = false;
        float deflectionFactor = 0.0f;
        float forceFactor = 0.0f;
        double originRaw = 0.0; // raw deflection of the first sample
    } FLiveScale;
};

// What the last readings gave; the exported functions serve it.
struct ReadingResults {
    float FEnergy = 0.0f;
    float FLastFirmness = 0.0f;
    int FMaxIndex = 0; // in the plotted curve
    short FCursorStart = 3;
    float FMaxFirmness = 0.0f;
    float FMaxFirmnessPoint = 0.0f;
    float FSize = 0.0f;
    float FMass = 0.0f;
    float FDeflectionFactor = 0.0f;
    float FForceFactor = 0.0f;
    bool FGraphReady = false; // the graph holds a curve; never cleared
};

// What the settings read found out about the instrument.
struct ReadBackState {
    bool FSettingsRead = false; // a settings read has ended (size replies count from then on)
    int InstrumentGeneration = 0;
    int ModelNumber = 0;
    bool NewGeneration = false;
    QString VersionText;
};

// Changes made on the setup dialog that the instrument has not saved yet.
struct SettingEdits {
    bool UnsavedChanges = false;
    int ChangedSettings = 0; // SettingBit values
    int ChangedCount = 0;
    bool FMotionSettingChanged = false;
    // A spin edit's buttons arm it; its change handler sends only when armed.
    bool SensitivityArmed = false;
    bool ResetThresholdArmed = false;
    bool FSavingSettings = false; // the instrument is saving its settings
};

// The instrument could not do what it was asked, or is doing it.
struct BusyState {
    bool ZeroScalePending = false;  // "h" sent, no "Z" yet
    bool FBusyMessageShown = false; // a busy or error box of the decoder is open
};

// The calibration wizards open now (null when closed); the decoder reports
// to them.
struct OpenWizards {
    TAutoCalibrate* AutoCalibrate = nullptr;
    TCheckCalibrate* CheckCalibrate = nullptr;
    TForm4* ScaleCalibrate = nullptr;
    TForm13* EfmCalibrate = nullptr;
    bool EfmCalibrationOpened = false;
};

} // namespace qlx::driver
