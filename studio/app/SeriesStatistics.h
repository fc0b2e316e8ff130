#pragma once
// The statistics of a series: for every result value of every evaluation of
// the active configuration, count, mean, sample standard deviation,
// coefficient of variation, minimum and maximum over the measurements that
// have a number for it, taken as shown (rounded to its decimals); a value
// without a number (a slope without a line, an evaluation that did not run)
// is left out.

#include "studio/app/MainFormLogging.h"
#include "studio/model/ResultNumber.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace qlx::studio {

class TQLXMeasurementEvaluationConfiguration;

// One result value of the configuration: where it sits in every measurement
// and what tables call it.
struct TResultValueColumn {
    std::size_t EvaluationIndex = 0;
    std::size_t ValueIndex = 0;
    QString Label; // the value's name, with the evaluation's caption when it has one
    QString ValueUnit;

    QString Heading() const; // "<label> [<unit>]"
};

// Every value of every evaluation in the configuration's order. Labels that
// would repeat (two evaluations of one kind without captions) get " (2)",
// " (3)", ...
std::vector<TResultValueColumn> ResultValueColumns(const TQLXMeasurementEvaluationConfiguration& AConfiguration);

// The result of one measurement for a column; not run when the measurement
// has no such value (no data points, so nothing ran).
TResultNumber ResultValue(const TQLXMeasurement& AMeasurement, const TResultValueColumn& AColumn);

struct TValueStatistics {
    TResultValueColumn Column;
    int Decimals = 0; // the most any of its numbers has
    int Count = 0;
    // With Count 0 none of the numbers below is shown.
    double Mean = 0.0;
    double Minimum = 0.0;
    double Maximum = 0.0;
    std::optional<double> StandardDeviation;      // sample (n - 1); none below two numbers
    std::optional<double> CoefficientOfVariation; // SD / |mean| in %; none without SD or when the mean shows as 0
};
using TSeriesStatistics = std::vector<TValueStatistics>;

TSeriesStatistics SeriesStatistics(const TQLXMeasurementSeries& ASeries,
                                   const TQLXMeasurementEvaluationConfiguration& AConfiguration);

// The statistics of a growing series, one measurement at a time: the work for
// one more fruit does not grow with the fruits before it. The mean is the
// sum in the series' order divided by the count, as a sum over the whole
// series gives it; the deviations are gathered around the running mean
// (Welford), so equal values give exactly 0 and large values lose no digits.
class TSeriesStatisticsAccumulator {
public:
    TSeriesStatisticsAccumulator() = default;
    explicit TSeriesStatisticsAccumulator(const TQLXMeasurementEvaluationConfiguration& AConfiguration);

    void Add(const TQLXMeasurement& AMeasurement);
    // How many measurements were added.
    std::size_t Measurements() const { return FMeasurements; }
    TSeriesStatistics Statistics() const;

private:
    struct TRunning {
        TValueStatistics Value;
        double Sum = 0.0;
        double RunningMean = 0.0;
        double SquaredDeviations = 0.0;
    };
    std::vector<TRunning> FValues;
    std::size_t FMeasurements = 0;
};

// The statistics table of the main window: the numbers, made texts when drawn.
struct TStatisticsGridState {
    TSeriesStatistics Rows;
    int Revision = 0; // grows with every update, so the window redraws only then
};

// The statistics table as shown: its column headings and, per value, the
// cells with the value's unit in the heading, its decimals for mean, SD,
// minimum and maximum, one decimal for CV, the user's decimal separator and
// "-" where there is no number.
QStringList StatisticsHeadings();
QStringList StatisticsCells(const TValueStatistics& AStatistics);

} // namespace qlx::studio
