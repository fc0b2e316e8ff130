// The reply side: every message from the instrument is read into a typed
// reply (InstrumentReply.h), then ApplyReply acts on it.
#include "driver/protocol/TQLX32.h"

#include "common/MessageSeam.h"
#include "driver/protocol/InstrumentReply.h"
#include "driver/protocol/NumberText.h"
#include "driver/protocol/ReadingLimits.h"

namespace qlx::driver {

void TQLX32::DecodeMessage()
{
    // Read the message and free the buffer at once: a message box below runs
    // a nested event loop that may collect the next message meanwhile.
    const InstrumentReply reply = parseReply(Link.Receiver.ReceiveBuffer.data(), Link.Receiver.ReceiveLength);
    Link.Receiver.ReceiveLength = 0;
    ApplyReply(reply);
    emit stateChanged();
}

// Dispatches one parsed reply by its kind; kinds that need more than a line go to their own
// handlers below.
void TQLX32::ApplyReply(const InstrumentReply& reply)
{
    // Before a device the search opened answers the login, what it sends
    // (the rest of a reading from before the loss) belongs to no link.
    if (attemptUnanswered_ && reply.kind != ReplyKind::Login)
        return;
    switch (reply.kind) {
    case ReplyKind::None: break;
    // Only the green lamp goes out; red and blue keep what the last status reply set.
    case ReplyKind::LinkSilent: Lamps.StatusLampGreen = false; break;
    case ReplyKind::Setting:
        // Cleared before decoding, so a settings reply counts as a sign of life to the watchdog's
        // silence count.
        Scheduler.SilentCount = 0;
        DecodeSettingsReply(reply.settingLetter, reply.text());
        Scheduler.TickCount = 5;
        break;
    case ReplyKind::Login: LoginReply(reply.loginAccepted); break;
    case ReplyKind::Status:
        // A status reply without bits leaves the lamps and probe flags unchanged.
        if (reply.hasStatusBits)
            SetStatusBits(reply.statusBits);
        break;
    case ReplyKind::ReadingStarted:
        // With SampleCount at 0, the next sample starts a new live curve in SampleReply.
        Reading.SampleCount = 0;
        Reading.DroppedSamples = 0;
        Reading.MalformedSamples = 0;
        break;
    case ReplyKind::Sample: SampleReply(reply); break;
    case ReplyKind::ReadingEnded: EndOfReading(reply.whole); break;
    case ReplyKind::BottomLimit:
        // The samples gathered so far are dropped; "r" leaves only after the user closes the box,
        // as it runs its own event loop.
        Reading.SampleCount = 0;
        showMessage("QLX Error", "The data of the last reading will not be\n"
                                 "reliable: 'Bottom limit reached before\ncompletion of test'");
        SendCommand("r");
        break;
    case ReplyKind::Overload:
        // The samples are kept, so the reading still ends into a curve.
        showMessage("QLX Error", "The data of the last reading will not be\n"
                                 "reliable:Maximum load limit exceeded\n on last reading");
        break;
    case ReplyKind::Size: SizeReply(reply.value); break;
    case ReplyKind::Mass: MassReply(reply.value); break;
    case ReplyKind::ScaleZeroed:
        showMessage("Procedure status", "Zero completed on SCALE.", MessageIcon::Information);
        // Cleared, so a later Busy reply asks about cancelling the test instead of warning about
        // zeroing.
        Busy.ZeroScalePending = false;
        break;
    case ReplyKind::SaveProgress: SaveProgressReply(reply.whole); break;
    case ReplyKind::AskIdentification: SendCommand("?I"); break;
    case ReplyKind::AskA: SendCommand("A"); break;
    // Acknowledged and Unknown change nothing, though DecodeMessage still emits stateChanged.
    case ReplyKind::Acknowledged: break;
    case ReplyKind::Busy: BusyReply(); break;
    case ReplyKind::BusySaving: BusyMessage("QLX is saving the current configuration"); break;
    case ReplyKind::BusyCalibrating: BusyMessage("QLX is calibrating"); break;
    case ReplyKind::BusyMassRatio: BusyMessage("QLX is calculating the mass ratio"); break;
    case ReplyKind::StartupError: StartupErrorReply(); break;
    case ReplyKind::ProbeCalibration:
    case ReplyKind::ScaleStepD:
    case ReplyKind::ScaleStepE:
    case ReplyKind::EfmStepK:
    case ReplyKind::EfmStepW:
    case ReplyKind::CheckReading: CalibrationReply(reply); break;
    case ReplyKind::Unknown: break; // not a reply the driver knows
    }
}

// Routes calibration progress to the open wizard; the step flags it sets are read by Timer1, which
// moves the wizard on.
void TQLX32::CalibrationReply(const InstrumentReply& reply)
{
    // A step reached is left to Timer1, which moves the wizard on.
    const auto stepReached = [this](bool& done) {
        done = true;
        Timer1.setEnabled(true);
    };
    // Progress of an open wizard; its step is reached at `complete`.
    const auto progress = [&](bool open, CalibrationProgress gauge, int complete, bool& done) {
        if (!open)
            return;
        emit calibrationProgress(gauge, reply.whole);
        if (reply.whole >= complete)
            stepReached(done);
    };
    switch (reply.kind) {
    case ReplyKind::ProbeCalibration:
        progress(Wizards.AutoCalibrate != nullptr, CalibrationProgress::Probe, 500, Steps.ProbeCalibrationDone);
        break;
    case ReplyKind::ScaleStepD:
        progress(Wizards.ScaleCalibrate != nullptr, CalibrationProgress::ScaleStage1, 7, Steps.ScaleStepDDone);
        break;
    case ReplyKind::ScaleStepE:
        progress(Wizards.ScaleCalibrate != nullptr, CalibrationProgress::ScaleStage2, 50, Steps.ScaleStepEDone);
        break;
    case ReplyKind::EfmStepK:
        // The EFM steps carry no progress and depend on the EfmCalibrationOpened flag, not on the
        // wizard pointer.
        if (Wizards.EfmCalibrationOpened)
            stepReached(Steps.EfmStepKDone);
        break;
    case ReplyKind::EfmStepW:
        if (Wizards.EfmCalibrationOpened)
            stepReached(Steps.EfmStepWDone);
        break;
    case ReplyKind::CheckReading:
        // Check readings are dropped while no check wizard is open.
        if (Wizards.CheckCalibrate)
            emit checkReadingArrived(reply.checkReading);
        break;
    default: break;
    }
}

void TQLX32::LoginReply(bool accepted)
{
    // A refusal only clears FLoggedIn; LinkFound is not called and nothing else is reset.
    if (!accepted) {
        Link.FLoggedIn = false;
        return;
    }
    // LinkFound runs only for the login that answers a search.
    if (attemptUnanswered_)
        LinkFound();
    ResetReceiveState();
    Scheduler.SilentCount = 0;
    Controls.Gauge1.maxValue = 11;
    Controls.Gauge1.progress = 1;
    Controls.Gauge1.visible = true;
    Link.FLoggedIn = true;
    Steps.ShowLoginLine = true;
    // Set before SendNextRequest starts the settings queries.
    Scheduler.DeferNextCommand = true;
    SendNextRequest();
    UpdateTrayIcon();
}

// Masks of the status byte; example: 72 (64 + 8) lights green and red, turns blue off and clears
// both probe flags; bits 1, 2 and 128 are ignored.
void TQLX32::SetStatusBits(unsigned char bits)
{
    Lamps.StatusLampGreen = bits & 64;
    Status.ProbeAtBottom = bits & 32;
    Status.ProbeAtTop = bits & 16;
    Lamps.StatusLampRed = bits & 8;
    Lamps.StatusLampBlue = bits & 4;
}

// Checks run in order: malformed first, then capacity, so DroppedSamples counts only well-formed
// samples beyond MaxSamples.
void TQLX32::SampleReply(const InstrumentReply& reply)
{
    if (!reply.hasComma) {
        ++Reading.MalformedSamples;
        return;
    }
    double force = reply.value;
    const double deflection = reply.deflection;
    if (!plausibleReadingValue(force) || !plausibleReadingValue(deflection)) {
        ++Reading.MalformedSamples;
        return;
    }
    if (Reading.SampleCount >= MaxSamples) {
        ++Reading.DroppedSamples;
        return;
    }
    // A zero, negative or NaN force is stored as 1.0 raw.
    if (!(force > 0.0))
        force = 1.0;
    // The first stored sample of a reading fixes the live scaling.
    if (Reading.SampleCount == 0)
        BeginLiveReading(deflection);
    Reading.FForce[std::size_t(Reading.SampleCount)] = force;
    Reading.FDeflection[std::size_t(Reading.SampleCount)] = deflection;
    ++Reading.SampleCount;
    // The live curve's origin is the first sample, not the trigger; example: raw deflection 150
    // with origin 100 and factor 0.02 plots at 1.0 mm.
    if (const auto& scale = Reading.FLiveScale; scale.usable)
        emit liveSample(float((deflection - scale.originRaw) * double(scale.deflectionFactor)),
                        float(force * double(scale.forceFactor) * 0.001));
}

// The finished curve's factors, taken now: the settings do not change while
// the probe moves.
void TQLX32::BeginLiveReading(double firstDeflectionRaw)
{
    // The same factor helpers as EndOfReading, so the live and final scales agree.
    auto& scale = Reading.FLiveScale;
    scale.deflectionFactor = deflectionFactorFrom(Settings.stepRatio);
    scale.forceFactor = forceFactorFrom(Settings.firmnessRatio);
    scale.usable = usableScaleFactor(scale.deflectionFactor) && usableScaleFactor(scale.forceFactor);
    scale.originRaw = firstDeflectionRaw;
    emit liveReadingStarted();
}

void TQLX32::SizeReply(double size)
{
    // Size replies are ignored until a settings read has ended.
    if (!ReadBack.FSettingsRead)
        return;
    if (!plausibleReadingValue(size)) {
        showMessage("QLX Error", "The size reading of the QLX could not be read.");
        return;
    }
    Results.FSize = float(size);
    Controls.StatusBar1.panels[1] = formatFixed(Results.FSize, 5, 2) + QStringLiteral(" mm");
    Status.FSizeReady = true;
}

void TQLX32::MassReply(double mass)
{
    // Mass replies are ignored when the instrument has no scale.
    if (!Status.FHasScale)
        return;
    if (!plausibleReadingValue(mass)) {
        showMessage("QLX Error", "The mass reading of the QLX could not be read.");
        return;
    }
    Results.FMass = float(mass);
    Controls.StatusBar1.panels[2] = formatFixed(Results.FMass, 5, 0) + QStringLiteral(" gram");
    Status.FMassReady = true;
}

// Tracks the save gauge from 0 to 26; example: v 10 while saving shows 10, v 23 while saving
// before any settings read ends the save.
void TQLX32::SaveProgressReply(int v)
{
    if (!Controls.Gauge1.visible && Edits.FSavingSettings)
        Controls.Gauge1.visible = true;
    if (v == 0 && Edits.FSavingSettings) {
        Controls.Gauge1.minValue = 0;
        Controls.Gauge1.maxValue = 26;
        Controls.Gauge1.visible = true;
    }
    // This ending branch also runs at 26 or more when no save is marked, putting the gauge back to
    // the 11 steps of a settings read.
    if (v >= 26 || (v > 22 && !ReadBack.FSettingsRead && Edits.FSavingSettings)) {
        Controls.Gauge1.maxValue = 11;
        Controls.Gauge1.visible = false;
        Controls.TransparentButton2.enabled = true;
        Controls.TransparentButton3.enabled = true;
        Edits.FSavingSettings = false;
    } else if (Edits.FSavingSettings) {
        Controls.Gauge1.progress = v;
    }
}

// FBusyMessageShown keeps a second Busy reply, collected by the box's nested event loop, from
// opening another box.
void TQLX32::BusyReply()
{
    if (Busy.FBusyMessageShown)
        return;
    Busy.FBusyMessageShown = true;
    if (Busy.ZeroScalePending) {
        showMessage("Warning: QLX busy",
                    "The QLX could not execute the requested command.\r\r"
                    "Do not zero the scale attachment after the probe \r"
                    "started moving downwards. Wait for the firmness\r"
                    "cycle to finish (i.e. when the carriage stops at the\r"
                    "top position again) before attempting a zero procedure.",
                    MessageIcon::Information);
    } else if (showMessage("Warning: QLX busy",
                           "The QLX could not execute the requested command,\r"
                           "because it is busy with a test cycle. \r\r"
                           "Do you want to cancel the current test?",
                           MessageIcon::Exclamation, MessageButtons::YesNo) == MessageAnswer::Yes) {
        // Yes cancels the running test with "o".
        SendCommand("o");
    }
    Busy.FBusyMessageShown = false;
}

void TQLX32::BusyMessage(const QString& text)
{
    // Same guard as BusyReply; the flag is shared, so any open decoder box suppresses the others.
    if (Busy.FBusyMessageShown)
        return;
    Busy.FBusyMessageShown = true;
    showMessage("Error: QLX Busy", text);
    Busy.FBusyMessageShown = false;
}

void TQLX32::StartupErrorReply()
{
    if (Busy.FBusyMessageShown)
        return;
    Busy.FBusyMessageShown = true;
    showMessage("Error: QLX can connect to loadcell interface",
                "An error occured during system intialing\nSwitch the QLX OFF and then ON.\n"
                "If this message occur again, contact Quorvane or a representative",
                MessageIcon::Information);
    // "o" leaves after the box closes; the green lamp and Label11 are then turned off.
    SendCommand("o");
    Lamps.StatusLampGreen = false;
    Controls.Label11.enabled = false;
    Busy.FBusyMessageShown = false;
}

} // namespace qlx::driver
