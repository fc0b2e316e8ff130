#pragma once
// The end-of-reading computation: raw samples in, the scaled force-deflection
// curve with its maximum and energy out.

#include <QString>

namespace qlx::driver {

struct CurveResult {
    bool usable = false;
    QString problem;       // why the reading gives no curve, when it is not usable
    int begin = 0;         // first sample of the curve
    int count = 0;         // points of the curve
    int cursorStart = 0;   // the trigger sample, counted from the curve start
    int maxIndex = 0;      // the first force maximum, counted from the curve start
    float energy = 0.0f;   // joule
    float lastFirmness = 0.0f; // force of the last curve point, kg
};

// Scales samples [begin, n) of the arrays in place: forces to kg, deflections
// to mm with the trigger sample at 0. The curve starts three samples before
// the first sample whose raw deflection reaches triggerRaw (never before the
// first sample).
CurveResult computeCurve(double* force, double* deflection, int n, int triggerRaw,
                         float deflectionFactor, float forceFactor);

// A finished reading as the graph window takes it: the scaled curve (the
// arrays hold `count` points) and what the window shows of it.
struct ReadingCurve {
    const double* deflection = nullptr; // mm
    const double* force = nullptr;      // kg
    int count = 0;
    int cursorStart = 0; // the trigger point
    double maxForce = 0.0;
    float energy = 0.0f; // joule
};

// Millimetres per raw deflection unit and kilogram-thousandths per raw force
// unit, from the instrument's step ratio and firmness ratio (0 when not read).
float deflectionFactorFrom(double stepRatio);
float forceFactorFrom(double firmnessRatio);
// A factor that scales samples: positive and within the plausible range
// (false for NaN).
bool usableScaleFactor(float factor);

} // namespace qlx::driver
