#pragma once
// A chart of force over deflection: the axis titles "Deflection /mm" and
// "Force /kg", axes fitted to the lines it holds, and its line series behind
// the model's chart-series interface.

#include "studio/ui/QtChartSeries.h"

#include <QChartView>
#include <QLocale>
#include <QValueAxis>
#include <memory>
#include <vector>


namespace qlx::studio {

// Axis numbers as every other number the workbench shows: the user's decimal
// separator, no thousands separator (the report's chart too).
QLocale ChartNumberLocale();

class XYChartView : public QChartView {
    Q_OBJECT
public:
    // AAxesOnlyGrow: the axes keep their range while lines come and only
    // widen for a line beyond it (until the last line is removed), so a new
    // line does not make all others be laid out anew.
    XYChartView(const QString& AObjectName, bool AAxesOnlyGrow, QWidget* AParent = nullptr);

    // Hands every collected point to its series now.
    void flush();
    // Lines with their adapters, in the order they were added.
    const std::vector<std::unique_ptr<QtChartSeries>>& lines() const { return FLines; }

protected:
    QtChartSeries& addLine(const QString& AName);
    void removeLastLine();
    void removeFirstLine();
    void fitAxes();
    // The ranges the axes show now.
    ChartExtent axesRanges() const;
    // With only-growing axes: whether the chart still holds lines that the
    // range was fitted to (a chart may hold lines besides its series).
    virtual bool keepsRange() const { return !FLines.empty(); }

private:
    // AAxis spans AMin to AMax widened to nice numbers.
    void SetNiceRange(QValueAxis& AAxis, double AMin, double AMax);

    QValueAxis* FAxisX;
    QValueAxis* FAxisY;
    QValueAxis FNiceNumbers; // never shown
    std::vector<std::unique_ptr<QtChartSeries>> FLines;
    ChartExtent FFitted{0, 1, 0, 1};
    bool FAxesOnlyGrow;
};

} // namespace qlx::studio
