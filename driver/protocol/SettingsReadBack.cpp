// The settings read: each reply fills a display of the setup dialog; the
// version reply identifies the instrument and ends the read.
#include "driver/protocol/TQLX32.h"

#include "driver/protocol/ModelTable.h"
#include "driver/protocol/NumberText.h"
#include "driver/protocol/ReadingLimits.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace qlx::driver {
namespace {

// The instrument reports its version as digits with at most one point.
bool isPlainDecimal(const char* text)
{
    const QByteArray t = QByteArray(text).trimmed();
    int points = 0;
    for (const char c : t) {
        if (c == '.')
            ++points;
        else if (c < '0' || c > '9')
            return false;
    }
    return !t.isEmpty() && points <= 1 && t != ".";
}

int wholePart(double value)
{
    const double t = std::trunc(value);
    if (t >= double(INT_MAX))
        return INT_MAX;
    if (t <= double(INT_MIN))
        return INT_MIN;
    return int(t);
}

struct VersionNumbers {
    bool plain = false; // anything but a plain decimal number identifies no model
    int generation = 0;
    int model = 0;
};

// The generation before the point; the model after it (generation 6 skips
// the first digit after the point; generations not listed read the whole text).
VersionNumbers versionNumbers(const char* value)
{
    VersionNumbers v;
    v.plain = isPlainDecimal(value);
    if (!v.plain)
        return v;
    v.generation = wholePart(realValue(value));
    const char* point = std::strchr(value, '.');
    const char* modelText = value;
    switch (v.generation) {
    case 4: case 5: case 7: case 8: case 9:
        modelText = point ? point + 1 : "";
        break;
    case 6:
        modelText = point && point[1] ? point + 2 : "";
        break;
    default: break;
    }
    v.model = integerValue(modelText);
    return v;
}

} // namespace

void TQLX32::DecodeSettingsReply(char letter, const char* value)
{
    if (!TakeSetting(letter, value))
        return; // the reply to "?I" and unknown letters change nothing
    // The ratios, the version and the scale's values ask for nothing: the
    // instrument goes on by itself, or the read has ended.
    if (!QByteArrayView("RVwde").contains(letter))
        SendNextRequest();
}

bool TQLX32::TakeSetting(char letter, const char* value)
{
    const QString asReceived = QString::fromLatin1(value);
    SetupControls& c = Controls;
    switch (letter) {
    case 'E':
        Settings.calibrationWeight = integerValue(value);
        c.TestMass.text = asReceived;
        break;
    case 'M': c.MaxLoad.text = asReceived; break;
    case 'T': {
        const int v = integerValue(value);
        if (v > 0)
            c.LoadThres.text = settingText(Settings.triggerThreshold = c.TriggerScroll.setPosition(v));
        break;
    }
    case 'm':
        c.MaxVel.text = settingText(Settings.forwardSpeed = c.ForwardScroll.setPosition(integerValue(value)));
        break;
    case 'n':
        c.LoadVelocity.text =
            settingText(Settings.measureSpeed = c.MeasureSpeedScroll.setPosition(integerValue(value)));
        break;
    case 'q': {
        const double v = realValue(value);
        // A distance no instrument can mean shows as none, not as 300 digits.
        const bool meant = v > 0 && plausibleReadingValue(v);
        Settings.measureDistance = meant ? v * 0.1 : 0.0;
        c.TestDistance.text = meant ? QString::number(v * 0.1, 'f', 1) : QStringLiteral("0");
        break;
    }
    case 'p': c.MaxDis.text = QString::number(wholePart(realValue(value))); break;
    case 'g': c.gradien.text = asReceived; break;
    case 'H':
        Settings.firmnessRatio = realValue(value);
        c.massratio.text = asReceived;
        break;
    case 'F': c.clkfrequency.text = asReceived; break;
    case 'R':
        Settings.stepRatio = realValue(value);
        c.stepratio.text = asReceived;
        break;
    case 'y':
        c.ReverseSpeed.text = settingText(Settings.reverseSpeed = c.ReverseScroll.setPosition(integerValue(value)));
        break;
    case 'V': VersionStep(value); break;
    case 'w': {
        const double v = realValue(value);
        if (v > 0)
            c.WeightRatio.text = formatFixed(v * 1e-9, 10, 8);
        break;
    }
    case 'd': c.Sensitivity.text = settingText(Settings.sensitivity = integerValue(value)); break;
    case 'e': c.ResetThreshold.text = settingText(Settings.resetThreshold = integerValue(value)); break;
    case 'i': {
        const int v = integerValue(value);
        c.UpDown1.setPosition(v);
        c.ReverseInc.text = settingText(Settings.reverseIncrement = v);
        break;
    }
    default: return false;
    }
    return true;
}

void TQLX32::VersionStep(const char* value)
{
    Controls.Gauge1.visible = false;
    Scheduler.LinkWatch = false;
    if (reconnected_) { // the loss is over: a next one may tell the user again
        reconnected_ = false;
        Scheduler.NotRespondingShown = false;
    }

    const VersionNumbers version = versionNumbers(value);
    ReadBack.InstrumentGeneration = version.generation;
    ReadBack.ModelNumber = version.model;
    emit instrumentIdentified(version.generation, version.model);
    Controls.ScaleGroup.visible = false;
    Controls.ScaleGroup.enabled = false;

    Controls.ShowGraph.enabled = true;
    Controls.Calibrate.enabled = true;
    Controls.TransparentButton2.enabled = true;
    Controls.TransparentButton3.enabled = true;
    Controls.TransparentButton5.enabled = true;
    Controls.TriggerScroll.enabled = true;
    Controls.ForwardScroll.enabled = true;
    Controls.ReverseScroll.enabled = true;
    Controls.MeasureSpeedScroll.enabled = true;
    Controls.MeasureDistanceScroll.enabled = true;

    const ModelInfo model = version.plain ? identifyModel(version.generation, version.model) : ModelInfo{};
    if (model.listed)
        ReadBack.VersionText =
            QStringLiteral("QLX version: %1.%2%3").arg(version.generation).arg(version.model).arg(model.name);

    Steps.ShowVersionLines = true;
    ReadBack.NewGeneration = ReadBack.InstrumentGeneration > 5;
    if (ReadBack.NewGeneration)
        Steps.ShowNewModelControls = true;

    if (model.hasScale) {
        Controls.TransparentButton7.visible = true;
        Controls.TransparentButton7.enabled = true;
        Controls.ScaleGroup.visible = true;
        Controls.ScaleGroup.enabled = true;
        Status.FHasScale = true;
        Controls.CalibrateSCALE1.enabled = true;
    }
    Controls.TransparentButton1.visible = true;
    Controls.TransparentButton6.visible = true;
    Controls.CheckLoadcell.enabled = true;

    Lamps.StatusLampRed = true;
    ReadBack.FSettingsRead = true;
    Status.InstrumentResponding = true;
    SendCommand("A");
    Timer1.setEnabled(true);
}

} // namespace qlx::driver
