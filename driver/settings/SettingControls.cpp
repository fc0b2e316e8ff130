// The setting controls of the setup dialog: arrows and spin edits change a
// setting on the instrument at once; save, re-load, closing and the record
// file written on closing.
#include "driver/protocol/TQLX32.h"

#include "common/MessageSeam.h"
#include "driver/settings/SettingRules.h"

#include <algorithm>
#include <functional>

namespace qlx::driver {
namespace {

using Button = TQLX32::ArrowButton;

QByteArray number(int value)
{
    return QByteArray::number(value);
}

// One arrow step on a setting: the new value is shown and mirrored by the
// arrows. A setting not known yet starts from the position of its arrows,
// which mirrors the instrument's last reported value.
int stepSetting(std::optional<int>& setting, TextControl& display, UpDownControl& arrows, Button button, int step,
                int min, int max, const std::function<int(int)>& limit = {})
{
    int v = steppedValue(setting.value_or(arrows.position), button == Button::Up, step, min, max);
    if (limit)
        v = limit(v);
    display.text = settingText(setting = v);
    arrows.setPosition(v);
    return v;
}

} // namespace

void TQLX32::MarkSettingChanged(int bit)
{
    Edits.UnsavedChanges = true;
    if (!(Edits.ChangedSettings & bit)) {
        Edits.ChangedSettings |= bit;
        ++Edits.ChangedCount;
    }
    if (isMotionSetting(SettingBit(bit)))
        Edits.FMotionSettingChanged = true;
    emit stateChanged();
}

void TQLX32::TriggerScrollClick(ArrowButton button)
{
    const int v =
        stepSetting(Settings.triggerThreshold, Controls.LoadThres, Controls.TriggerScroll, button, 10, 50, 300);
    SendCommand("o" + number(v) + "T");
    MarkSettingChanged(TriggerThresholdBit);
}

void TQLX32::ForwardScrollClick(ArrowButton button)
{
    // Never below the measure speed.
    const int measure = Settings.measureSpeed.value_or(0);
    const int v = stepSetting(Settings.forwardSpeed, Controls.MaxVel, Controls.ForwardScroll, button, 1, 5, 30,
                              [measure](int s) { return std::max(s, measure); });
    SendCommand("o");
    SendCommand(number(v) + "m");
    MarkSettingChanged(ForwardSpeedBit);
}

void TQLX32::ReverseScrollClick(ArrowButton button)
{
    const int v = stepSetting(Settings.reverseSpeed, Controls.ReverseSpeed, Controls.ReverseScroll, button, 1, 10, 40);
    SendCommand("o" + number(v) + "y");
    MarkSettingChanged(ReverseSpeedBit);
}

void TQLX32::MeasureSpeedScrollClick(ArrowButton button)
{
    // Never above the forward speed, when there is one to compare with.
    const int forward = Settings.forwardSpeed.value_or(0);
    const int v = stepSetting(Settings.measureSpeed, Controls.LoadVelocity, Controls.MeasureSpeedScroll, button, 1, 5,
                              20, [forward](int s) { return forward > 0 ? std::min(s, forward) : s; });
    SendCommand(number(v) + "n");
    MarkSettingChanged(MeasureSpeedBit);
}

void TQLX32::MeasureDistanceScrollClick(ArrowButton button)
{
    // In tenths of a millimetre, from the distance as shown (one decimal). A
    // distance not known yet counts as 5 mm.
    const long tenths = Settings.measureDistance ? measureDistanceTenths(*Settings.measureDistance) : 50;
    const int v = steppedValue(int(std::clamp<long>(tenths, 0, 100000)), button == Button::Up, 1, 2, 200);
    Settings.measureDistance = v * 0.1;
    Controls.TestDistance.text = QString::number(v * 0.1, 'f', 1);
    Controls.MeasureDistanceScroll.setPosition(v);
    SendCommand("o" + number(v) + "q");
    MarkSettingChanged(MeasureDistanceBit);
}

void TQLX32::UpDown1Click(ArrowButton button)
{
    const int v = stepSetting(Settings.reverseIncrement, Controls.ReverseInc, Controls.UpDown1, button, 1, 5, 20);
    SendCommand(number(v));
    SendCommand("i");
    MarkSettingChanged(ReverseIncrementBit);
}

// The spin edit changes its value by one step within its bounds; only a
// changed value calls the change handler, so the arming never outlives the click.
void TQLX32::StepSpinEdit(std::optional<int>& setting, TextControl& edit, bool& armed, bool up, int min, int max)
{
    armed = true;
    const int stepped = steppedValue(setting.value_or(0), up, 1, min, max);
    if (setting == stepped) {
        armed = false;
        return;
    }
    edit.text = settingText(setting = stepped);
    if (&edit == &Controls.Sensitivity)
        SensitivityChange();
    else
        ResetThresholdChange();
}

void TQLX32::SensitivityClickAdd()
{
    StepSpinEdit(Settings.sensitivity, Controls.Sensitivity, Edits.SensitivityArmed, true, 1, 10);
}
void TQLX32::SensitivityClickSub()
{
    StepSpinEdit(Settings.sensitivity, Controls.Sensitivity, Edits.SensitivityArmed, false, 1, 10);
}
void TQLX32::ResetThresholdClickAdd()
{
    StepSpinEdit(Settings.resetThreshold, Controls.ResetThreshold, Edits.ResetThresholdArmed, true, 5, 50);
}
void TQLX32::ResetThresholdClickSub()
{
    StepSpinEdit(Settings.resetThreshold, Controls.ResetThreshold, Edits.ResetThresholdArmed, false, 5, 50);
}

void TQLX32::SensitivityChange()
{
    if (!Edits.SensitivityArmed)
        return;
    Edits.SensitivityArmed = false;
    SendCommand(settingText(Settings.sensitivity).toLatin1() + "d");
    MarkSettingChanged(ScaleSensitivityBit);
}

void TQLX32::ResetThresholdChange()
{
    if (!Edits.ResetThresholdArmed)
        return;
    Edits.ResetThresholdArmed = false;
    SendCommand(settingText(Settings.resetThreshold).toLatin1() + "e");
    MarkSettingChanged(ScaleResetThresholdBit);
}

void TQLX32::TransparentButton3Click()
{
    SendCommand("Q");
    Edits.FSavingSettings = true;
    Edits.UnsavedChanges = false;
    Edits.ChangedSettings = 0;
    Edits.ChangedCount = 0;
    Controls.TransparentButton2.enabled = false;
    Controls.TransparentButton3.enabled = false;
    emit stateChanged();
}

void TQLX32::TransparentButton2Click()
{
    RefreshSettings();
    Controls.TransparentButton2.enabled = false;
    Controls.TransparentButton3.enabled = false;
    emit stateChanged();
}

void TQLX32::TransparentButton4Click()
{
    Controls.Setup.enabled = true;
    if (Link.FPortChosen) {
        const QByteArray port = Controls.ComboBoxDeviceName.text().toLocal8Bit();
        Link.Config.setPortName(port);
        Controls.Label6.text = QString::fromLocal8Bit(Link.Config.portName());
    }
    emit stateChanged();
    if (!Edits.UnsavedChanges) {
        if (windows_)
            windows_->closeSetupDialog();
        return;
    }
    const MessageAnswer answer = showMessage(QStringLiteral("WARNING: Changes not saved"),
                                             unsavedChangesQuestion(Edits.ChangedSettings, Edits.ChangedCount),
                                             MessageIcon::Exclamation, MessageButtons::YesNoCancel);
    switch (answer) {
    case MessageAnswer::Yes: // the dialog stays open and shows the save's progress
        Edits.UnsavedChanges = false;
        Edits.ChangedSettings = 0;
        Edits.ChangedCount = 0;
        SendCommand("Q");
        Edits.FSavingSettings = true;
        emit stateChanged();
        break;
    case MessageAnswer::No:
        if (windows_)
            windows_->closeSetupDialog();
        break;
    default: // Cancel: the dialog stays as it is
        break;
    }
}

void TQLX32::FormClose()
{
    if (Edits.FMotionSettingChanged)
        SendCommand("A");
    // The record is replaced whole or not at all; after a failure the old
    // file and the record in memory stay, and the next closing writes again.
    if (Link.FPortChosen && !Link.Config.write(Link.ConfigPath))
        showMessage(QStringLiteral("Error on exit from QLX interface"),
                    QStringLiteral("Could not SAVE the configuration file:\n") + Link.ConfigPath
                        + QStringLiteral("\n\nIMPORTANT NOTE:\nEnsure that the path exists and is NOT write "
                                         "protected."));
}

void TQLX32::CannotEdit()
{
    if (!SerialPortOpen() && !Link.UsbMode)
        showMessage(QStringLiteral("No port is currently selected"),
                    QStringLiteral("Select one of the avialable COM ports to establish a\nlink with the QLX.   "
                                   "The controls on this dialog will\nremain incative untill a port is selected "
                                   "and the QLX\nis responding."),
                    MessageIcon::Information);
    else if (Status.InstrumentResponding)
        showMessage(QStringLiteral("Not an edit box"),
                    QStringLiteral("Cannot edit directly, use the arrow buttons on the right\nto increase or "
                                   "decrease the value."),
                    MessageIcon::Information);
    else
        showMessage(QStringLiteral("QLX is NOT responding"),
                    QStringLiteral("The QLX is not responding. This may be due to\nsome of the following:\n\n"
                                   "1. The QLX is not switched ON.\n2. The communication cable is not properly "
                                   "connected.\n3. An invalid serial port is selected."),
                    MessageIcon::Information);
}

} // namespace qlx::driver
