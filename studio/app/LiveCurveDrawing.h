#pragma once
// The running curve in the measurement chart while a fruit is measured: the
// samples the driver has received so far, read in steps (each sample once,
// in order) and handed to the chart at most 25 times a second. Nothing is
// drawn before the reading's first sample, so the chart keeps the last fruit
// until the probe touches the next one. The running curve counts its
// deflection from the reading's first sample; the finished curve, computed
// at the end, starts at the trigger point and replaces it. The main form
// decides what follows: the finished curve, or what the chart showed before
// when the reading was aborted.

#include "studio/binding/IQLX.h"

#include <QObject>
#include <QTimer>

namespace qlx::studio {

class IMeasurementChart;

class TLiveCurveDrawing final : public QObject {
    Q_OBJECT
public:
    // 25 pictures a second at most: smooth to the eye, cheap for the
    // user-interface thread.
    static constexpr int DrawIntervalMS = 40;

    // Neither is owned. The chart's series 1 takes the curve; series 2 to 4
    // (the last fruit's regression lines) are emptied when it begins.
    TLiveCurveDrawing(IQLX& AQLX, IMeasurementChart& AChart, QObject* AParent = nullptr);

    // Notes the newest reading, whose samples belong to an earlier fruit and
    // are never drawn, and starts the timer. Call it before the instrument
    // is armed.
    void Start();
    void Stop();

    // The timer's handler: draws the samples that came since the last tick.
    // A newer reading (the instrument measured again) starts the curve anew.
    void LiveCurveTimerTimer();

    // A sample was drawn: the chart no longer shows what it showed before.
    bool Drawn() const { return FDrawn; }
    // The samples of the current reading drawn so far.
    int SamplesDrawn() const { return FNext; }

    // Interval DrawIntervalMS; its ticks run LiveCurveTimerTimer through the
    // general exception display.
    QTimer LiveCurveTimer;

private:
    void BeginCurve();

    IQLX& FQLX;
    IMeasurementChart& FChart;
    int FEarlierSequence = 0;
    int FSequence = 0;
    int FNext = 0;
    bool FDrawn = false;
    TDataPoints FSamples; // one tick's samples, its capacity kept between ticks
};

} // namespace qlx::studio
