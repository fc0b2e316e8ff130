#include "studio/app/LiveCurveDrawing.h"

#include "studio/app/ApplicationExceptionDisplay.h"
#include "studio/app/MainFormCharts.h"

namespace qlx::studio {

TLiveCurveDrawing::TLiveCurveDrawing(IQLX& AQLX, IMeasurementChart& AChart, QObject* AParent)
    : QObject(AParent)
    , FQLX(AQLX)
    , FChart(AChart)
{
    LiveCurveTimer.setInterval(DrawIntervalMS);
    connect(&LiveCurveTimer, &QTimer::timeout, this, [this] { RunHandler([this] { LiveCurveTimerTimer(); }); });
}

void TLiveCurveDrawing::Start()
{
    int sequence = 0;
    FEarlierSequence = FQLX.LiveSampleCount(sequence) < 0 ? 0 : sequence;
    FSequence = FEarlierSequence;
    FNext = 0;
    LiveCurveTimer.start();
}

void TLiveCurveDrawing::Stop()
{
    LiveCurveTimer.stop();
}

void TLiveCurveDrawing::LiveCurveTimerTimer()
{
    int sequence = 0;
    const int count = FQLX.LiveSampleCount(sequence);
    // No running curve (an older driver), or still the earlier fruit's reading.
    if (count < 0 || sequence == FEarlierSequence)
        return;
    if (sequence != FSequence) {
        if (count == 0)
            return; // nothing of it to draw yet: the last fruit stays
        FSequence = sequence;
        FNext = 0;
        BeginCurve();
    }
    if (count <= FNext)
        return;
    FSamples.clear();
    // -2: a newer reading began since the count; the next tick starts it.
    const int copied = FQLX.GetLiveSamples(FSequence, FNext, count - FNext, FSamples);
    if (copied <= 0)
        return;
    FNext += copied;
    IXYChartSeries& curve = FChart.Series(1);
    for (const TDataPoint& sample : FSamples)
        curve.AddXY(sample.Deflection, sample.Force);
}

void TLiveCurveDrawing::BeginCurve()
{
    for (int index = 1; index <= IMeasurementChart::SeriesCount; ++index)
        FChart.Series(index).Clear();
    for (int index = 2; index <= IMeasurementChart::SeriesCount; ++index)
        FChart.SetSeriesLegend(index, false, QString());
    FDrawn = true;
}

} // namespace qlx::studio
