#pragma once
// The instrument's settings as the driver holds them: numbers, set by the
// settings read and by the setting controls. The setup dialog's displays
// show texts made from them; the values that are only
// shown keep the text the instrument sent. Nothing reads a display back.

#include <QString>
#include <optional>

namespace qlx::driver {

struct InstrumentSettings {
    // Changeable on the setup dialog; none until read or set.
    std::optional<int> triggerThreshold; // gram (LoadThres)
    std::optional<int> forwardSpeed;     // mm/s (MaxVel)
    std::optional<int> reverseSpeed;     // mm/s (ReverseSpeed)
    std::optional<int> measureSpeed;     // mm/s (LoadVelocity)
    std::optional<double> measureDistance; // mm (TestDistance); 0 for a reply no instrument can mean
    std::optional<int> reverseIncrement; // (ReverseInc)
    std::optional<int> sensitivity;      // of the scale (Sensitivity)
    std::optional<int> resetThreshold;   // gram, of the scale (ResetThreshold)
    // Shown as sent; used by the wizards and the end of a reading.
    int calibrationWeight = 0;  // gram (TestMass)
    double stepRatio = 0.0;     // (stepratio)
    double firmnessRatio = 0.0; // (massratio)
};

// A whole-number setting as its display shows it; empty while unknown.
QString settingText(const std::optional<int>& value);
// The measure distance in tenths of a millimetre as its display rounds it.
long measureDistanceTenths(double millimetres);
// The whole millimetres of the distance as its display shows it.
float wholeMeasureDistance(const std::optional<double>& millimetres);

} // namespace qlx::driver
