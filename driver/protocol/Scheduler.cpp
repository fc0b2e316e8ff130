// The command side: the settings-read sequence, the link watchdog and the
// deferred sending (Timer2), and the steps the decoder leaves to Timer1.
#include "driver/protocol/TQLX32.h"

#include "common/MessageSeam.h"

#include <utility>

namespace qlx::driver {

// Returns the settings read to its start. Index -1 makes the next SendNextRequest move to index 0,
// and the gauge shows 0 of 11 steps.
void TQLX32::ResetReceiveState()
{
    Link.Receiver.reset();
    Scheduler.SequenceIndex = -1;
    Scheduler.SilentCount = 0;
    Controls.Gauge1.minValue = 0;
    Controls.Gauge1.progress = 0;
    Controls.Gauge1.maxValue = 11;
    Controls.Gauge1.visible = true;
    Scheduler.LinkWatch = (Link.FPortOpened || Link.UsbMode) && !searching_; // while searching, the search watches
    Scheduler.TickCount = 0;
}

// Restarts the current five-tick window without touching SilentCount.
void TQLX32::ArmWatchdog()
{
    Scheduler.TickCount = 0;
    Scheduler.LinkWatch = true;
}

void TQLX32::RefreshSettings()
{
    ResetReceiveState();
    SendCommand("?E");
}

// Sets the index to 0 after the reset, so the "?E" reply moves the read on to index 1 rather than
// 0.
void TQLX32::PrepareSetup()
{
    Controls.Memo1.lines.clear();
    if (Link.UsbMode)
        Controls.ComboBoxDeviceName.enabled = false;
    if (Controls.ComboBoxDeviceName.itemIndex >= 0 || Link.UsbMode) {
        ResetReceiveState();
        Scheduler.SequenceIndex = 0; // "?E" is the first query of this read
        SendCommand("?E");
    }
    Controls.Setup.enabled = false;
}

void TQLX32::SendNextRequest()
{
    Timer2.setEnabled(false);
    // The index never passes QueryLetters.size(); once there, no further query is sent and the
    // gauge stays at the end.
    if (Scheduler.SequenceIndex < int(QueryLetters.size()))
        ++Scheduler.SequenceIndex;
    Controls.Gauge1.progress = Scheduler.SequenceIndex;
    emit settingsReadProgress(Controls.Gauge1.progress, Controls.Gauge1.maxValue);
    char letter = '\0';
    if (Scheduler.SequenceIndex < int(QueryLetters.size())) {
        letter = QueryLetters[std::size_t(Scheduler.SequenceIndex)];
        SendCommand(QByteArray("?") + letter);
    }
    Timer2.setInterval(50);
    // After "?I" Timer2 stays off, which also stops the watchdog counting, since that reply does
    // not lead back here.
    if (letter != 'I')
        Timer2.setEnabled(true);
}

// Each tick serves the link watchdog and then the deferred sending. While LinkWatch holds, every
// fifth tick adds one to SilentCount, and the eleventh such window declares the link lost. At 50
// ms a window is 250 ms; at 300 ms it is 1.5 s.
void TQLX32::Timer2Timer()
{
    if (Scheduler.LinkWatch)
        ++Scheduler.TickCount;
    else
        Scheduler.TickCount = 0;

    if (Scheduler.TickCount > 4) {
        Scheduler.TickCount = 0;
        if (Scheduler.LinkWatch) {
            ++Scheduler.SilentCount;
            if (Scheduler.SilentCount > 10) {
                // Clears the port saved for the next start; LinkFound writes it back once the
                // instrument answers again.
                Link.Config.setPortName({});
                LinkLost(); // closes the port (or the USB device) and looks for the instrument again
                // Shown once per loss: VersionStep clears the flag only after a reconnection has
                // been read through.
                if (!Scheduler.NotRespondingShown) {
                    Scheduler.NotRespondingShown = true;
                    if (Link.UsbMode)
                        showMessage("QLX Not Responding",
                                    "To correct error:\n\n1.  Check USB cable connections.\n"
                                    "2.  QLX may already be connected to another app.\n"
                                    "3.  Does the PC make 'on connect sound' when QLX is switched ON?");
                    else
                        showMessage("QLX Not Responding",
                                    "To correct error:\n\n1.  Check serial cable connections.\n"
                                    "2.  Check if a valid port has been selected.\n"
                                    "3.  Is the QLX swithed on? - allow 5 sec to initialise");
                }
            }
        }
    }

    if (Scheduler.DeferNextCommand) {
        Timer2.setEnabled(false);
        Scheduler.DeferNextCommand = false;
        if (Link.UsbMode) {
            // std::exchange empties the queue before the loop, so the queue is left empty and each
            // taken command is written once.
            for (const QByteArray& command : std::exchange(Scheduler.PendingUsbCommands, {}))
                nrWriteStr(command);
        } else {
            WriteToPort(std::exchange(Scheduler.PendingSerialCommand, {}));
        }
        // Disabling and re-enabling restarts the timer at the slower 300 ms pace after a deferred
        // send.
        Timer2.setInterval(300);
        Timer2.setEnabled(true);
    }
}

// Timer1 acts once per start, disabling itself first. VersionStep starts it, and it carries out
// the flags the decoder set.
void TQLX32::Timer1Timer()
{
    Timer1.setEnabled(false);
    if (Steps.ShowNewModelControls) {
        Steps.ShowNewModelControls = false;
        Controls.Ver7Panel.enabled = true;
        Controls.Ver7Panel.visible = true;
        Controls.ShutDown.visible = true;
    }
    // The calibration steps the decoder left, in this order: the scale's
    // second stage before its first, so that when both are left the first
    // stage's page is the one shown.
    struct StepLeft {
        bool& done;
        const char* command; // sent when the step is taken, or none
        CalibrationStep step;
    };
    for (const StepLeft& s : {StepLeft{Steps.ProbeCalibrationDone, nullptr, CalibrationStep::ProbeCalibrated},
                              StepLeft{Steps.ScaleStepEDone, "?V", CalibrationStep::ScaleStage2Done},
                              StepLeft{Steps.ScaleStepDDone, nullptr, CalibrationStep::ScaleStage1Done},
                              StepLeft{Steps.EfmStepKDone, "o", CalibrationStep::EfmFirstDone},
                              StepLeft{Steps.EfmStepWDone, "o", CalibrationStep::EfmSecondDone}}) {
        if (!s.done)
            continue;
        // Each flag is cleared before its command and signal, so one set flag yields exactly one
        // step.
        s.done = false;
        if (s.command)
            SendCommand(s.command);
        emit calibrationStepReached(s.step);
    }
    if (Steps.ShowLoginLine) {
        Steps.ShowLoginLine = false;
        Controls.Memo1.lines = {QStringLiteral("QLX: Responded")};
    }
    // The version lines replace the memo after the login line, so when both are set the version
    // lines remain.
    if (Steps.ShowVersionLines) {
        Steps.ShowVersionLines = false;
        Controls.Memo1.lines = {ReadBack.VersionText, QStringLiteral("QLX Interface: 11.8.18"),
                                QStringLiteral("Nov  5 2019")};
    }
    // Emitted on every run, even when no flag was set.
    emit stateChanged();
}

} // namespace qlx::driver
