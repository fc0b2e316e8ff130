#pragma once
// The chart of the selected measurement: its curve (Series1) and up to three
// regression lines (Series2 to Series4), each 2 pixels wide, hidden from the
// legend until a line is drawn into it. A double click asks for the protocol.

#include "studio/app/MainFormCharts.h"
#include "studio/ui/XYChartView.h"

namespace qlx::studio {

class MeasurementChartView final : public XYChartView, public IMeasurementChart {
    Q_OBJECT
public:
    explicit MeasurementChartView(QWidget* AParent = nullptr);

    IXYChartSeries& Series(int AIndex) override;
    void SetSeriesLegend(int AIndex, bool AShowInLegend, const QString& ATitle) override;

    bool isShownInLegend(int AIndex) const;

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
};

} // namespace qlx::studio
