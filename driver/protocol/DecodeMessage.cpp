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
    const InstrumentReply reply = parseReply(Receiver.ReceiveBuffer.data(), Receiver.ReceiveLength);
    Receiver.ReceiveLength = 0;
    ApplyReply(reply);
    emit stateChanged();
}

void TQLX32::ApplyReply(const InstrumentReply& reply)
{
    // Before a device the search opened answers the login, what it sends
    // (the rest of a reading from before the loss) belongs to no link.
    if (attemptUnanswered_ && reply.kind != ReplyKind::Login)
        return;
    switch (reply.kind) {
    case ReplyKind::None: break;
    case ReplyKind::LinkSilent: StatusLampGreen = false; break;
    case ReplyKind::Setting:
        SilentCount = 0;
        DecodeSettingsReply(reply.settingLetter, reply.text());
        TickCount = 5;
        break;
    case ReplyKind::Login: LoginReply(reply.loginAccepted); break;
    case ReplyKind::Status:
        if (reply.hasStatusBits)
            SetStatusBits(reply.statusBits);
        break;
    case ReplyKind::ReadingStarted:
        SampleCount = 0;
        DroppedSamples = 0;
        MalformedSamples = 0;
        break;
    case ReplyKind::Sample: SampleReply(reply); break;
    case ReplyKind::ReadingEnded: EndOfReading(reply.whole); break;
    case ReplyKind::BottomLimit:
        SampleCount = 0;
        showMessage("QLX Error", "The data of the last reading will not be\n"
                                 "reliable: 'Bottom limit reached before\ncompletion of test'");
        SendCommand("r");
        break;
    case ReplyKind::Overload:
        showMessage("QLX Error", "The data of the last reading will not be\n"
                                 "reliable:Maximum load limit exceeded\n on last reading");
        break;
    case ReplyKind::Size: SizeReply(reply.value); break;
    case ReplyKind::Mass: MassReply(reply.value); break;
    case ReplyKind::ScaleZeroed:
        showMessage("Procedure status", "Zero completed on SCALE.", MessageIcon::Information);
        ZeroScalePending = false;
        break;
    case ReplyKind::SaveProgress: SaveProgressReply(reply.whole); break;
    case ReplyKind::AskIdentification: SendCommand("?I"); break;
    case ReplyKind::AskA: SendCommand("A"); break;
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
        progress(AutoCalibrate != nullptr, CalibrationProgress::Probe, 500, ProbeCalibrationDone);
        break;
    case ReplyKind::ScaleStepD:
        progress(ScaleCalibrate != nullptr, CalibrationProgress::ScaleStage1, 7, ScaleStepDDone);
        break;
    case ReplyKind::ScaleStepE:
        progress(ScaleCalibrate != nullptr, CalibrationProgress::ScaleStage2, 50, ScaleStepEDone);
        break;
    case ReplyKind::EfmStepK:
        if (EfmCalibrationOpened)
            stepReached(EfmStepKDone);
        break;
    case ReplyKind::EfmStepW:
        if (EfmCalibrationOpened)
            stepReached(EfmStepWDone);
        break;
    case ReplyKind::CheckReading:
        if (CheckCalibrate)
            emit checkReadingArrived(reply.checkReading);
        break;
    default: break;
    }
}

void TQLX32::LoginReply(bool accepted)
{
    if (!accepted) {
        FLoggedIn = false;
        return;
    }
    if (attemptUnanswered_)
        LinkFound();
    ResetReceiveState();
    SilentCount = 0;
    Gauge1.maxValue = 11;
    Gauge1.progress = 1;
    Gauge1.visible = true;
    FLoggedIn = true;
    ShowLoginLine = true;
    DeferNextCommand = true;
    SendNextRequest();
    UpdateTrayIcon();
}

void TQLX32::SetStatusBits(unsigned char bits)
{
    StatusLampGreen = bits & 64;
    ProbeAtBottom = bits & 32;
    ProbeAtTop = bits & 16;
    StatusLampRed = bits & 8;
    StatusLampBlue = bits & 4;
}

void TQLX32::SampleReply(const InstrumentReply& reply)
{
    if (!reply.hasComma) {
        ++MalformedSamples;
        return;
    }
    double force = reply.value;
    const double deflection = reply.deflection;
    if (!plausibleReadingValue(force) || !plausibleReadingValue(deflection)) {
        ++MalformedSamples;
        return;
    }
    if (SampleCount >= MaxSamples) {
        ++DroppedSamples;
        return;
    }
    if (!(force > 0.0))
        force = 1.0;
    if (SampleCount == 0)
        BeginLiveReading(deflection);
    FForce[std::size_t(SampleCount)] = force;
    FDeflection[std::size_t(SampleCount)] = deflection;
    ++SampleCount;
    if (FLiveScale.usable)
        emit liveSample(float((deflection - FLiveScale.originRaw) * double(FLiveScale.deflectionFactor)),
                        float(force * double(FLiveScale.forceFactor) * 0.001));
}

// The finished curve's factors, taken now: the settings do not change while
// the probe moves.
void TQLX32::BeginLiveReading(double firstDeflectionRaw)
{
    FLiveScale.deflectionFactor = deflectionFactorFrom(Settings.stepRatio);
    FLiveScale.forceFactor = forceFactorFrom(Settings.firmnessRatio);
    FLiveScale.usable = usableScaleFactor(FLiveScale.deflectionFactor) && usableScaleFactor(FLiveScale.forceFactor);
    FLiveScale.originRaw = firstDeflectionRaw;
    emit liveReadingStarted();
}

void TQLX32::SizeReply(double size)
{
    if (!FSettingsRead)
        return;
    if (!plausibleReadingValue(size)) {
        showMessage("QLX Error", "The size reading of the QLX could not be read.");
        return;
    }
    FSize = float(size);
    StatusBar1.panels[1] = formatFixed(FSize, 5, 2) + QStringLiteral(" mm");
    FSizeReady = true;
}

void TQLX32::MassReply(double mass)
{
    if (!FHasScale)
        return;
    if (!plausibleReadingValue(mass)) {
        showMessage("QLX Error", "The mass reading of the QLX could not be read.");
        return;
    }
    FMass = float(mass);
    StatusBar1.panels[2] = formatFixed(FMass, 5, 0) + QStringLiteral(" gram");
    FMassReady = true;
}

void TQLX32::SaveProgressReply(int v)
{
    if (!Gauge1.visible && FSavingSettings)
        Gauge1.visible = true;
    if (v == 0 && FSavingSettings) {
        Gauge1.minValue = 0;
        Gauge1.maxValue = 26;
        Gauge1.visible = true;
    }
    if (v >= 26 || (v > 22 && !FSettingsRead && FSavingSettings)) {
        Gauge1.maxValue = 11;
        Gauge1.visible = false;
        TransparentButton2.enabled = true;
        TransparentButton3.enabled = true;
        FSavingSettings = false;
    } else if (FSavingSettings) {
        Gauge1.progress = v;
    }
}

void TQLX32::BusyReply()
{
    if (FBusyMessageShown)
        return;
    FBusyMessageShown = true;
    if (ZeroScalePending) {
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
        SendCommand("o");
    }
    FBusyMessageShown = false;
}

void TQLX32::BusyMessage(const QString& text)
{
    if (FBusyMessageShown)
        return;
    FBusyMessageShown = true;
    showMessage("Error: QLX Busy", text);
    FBusyMessageShown = false;
}

void TQLX32::StartupErrorReply()
{
    if (FBusyMessageShown)
        return;
    FBusyMessageShown = true;
    showMessage("Error: QLX can connect to loadcell interface",
                "An error occured during system intialing\nSwitch the QLX OFF and then ON.\n"
                "If this message occur again, contact Quorvane or a representative",
                MessageIcon::Information);
    SendCommand("o");
    StatusLampGreen = false;
    Label11.enabled = false;
    FBusyMessageShown = false;
}

} // namespace qlx::driver
