/*
 * Turns the result values of a series' measurements into statistics per column. ResultValueColumns
 * flattens the configuration's evaluations into an ordered column list, and ResultValue finds one
 * measurement's number through a column's two indices. The accumulator keeps one running record
 * per column, which Add feeds one measurement at a time. Statistics finishes mean, SD and CV from
 * copies of those records, so it can be called again after more Adds. StatisticsHeadings and
 * StatisticsCells turn each record into table cells.
 */
#include "studio/app/SeriesStatistics.h"

#include "studio/model/QLXNumberText.h"
#include "studio/model/UQLXMeasurement.h"
#include "studio/model/UQLXMeasurementEvaluationConfiguration.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace qlx::studio {
namespace {

// CV always shows one decimal, whatever decimals the value itself has.
constexpr int CoefficientOfVariationDecimals = 1;

QString NoNumber()
{
    return QStringLiteral("-");
}

// Only the digits 1 to 9 are looked for, so a sign or separator is ignored: a text such as "-0.00"
// counts as zero.
bool ShowsAsZero(double AValue, int ADecimals)
{
    const QString text = FormatFixed(AValue, ADecimals);
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
}

} // namespace

QString TResultValueColumn::Heading() const
{
    // This uses a space before the bracket; the report's headings put the unit on its own line
    // instead.
    return ValueUnit.isEmpty() ? Label : QStringLiteral("%1 [%2]").arg(Label, ValueUnit);
}

std::vector<TResultValueColumn> ResultValueColumns(const TQLXMeasurementEvaluationConfiguration& AConfiguration)
{
    std::vector<TResultValueColumn> columns;
    QHash<QString, int> uses;
    const auto& evaluations = AConfiguration.Evaluations();
    for (std::size_t e = 0; e < evaluations.size(); ++e) {
        // The caption is trimmed, so a blank caption counts as none and the label is the value's
        // name alone.
        const QString caption = evaluations[e]->GetCaption().trimmed();
        const TQLXMeasurementEvaluationValues& values = evaluations[e]->GetValues();
        for (std::size_t v = 0; v < values.size(); ++v) {
            QString label = caption.isEmpty() ? values[v].ValueName : caption + QStringLiteral(": ") + values[v].ValueName;
            // The count is kept per base label. For example, two uncaptioned evaluations that both
            // have "Slope" give "Slope" and then "Slope (2)".
            const int use = ++uses[label];
            if (use > 1)
                label += QStringLiteral(" (%1)").arg(use);
            columns.push_back({e, v, label, values[v].ValueUnit});
        }
    }
    return columns;
}

TResultNumber ResultValue(const TQLXMeasurement& AMeasurement, const TResultValueColumn& AColumn)
{
    const auto& evaluations = AMeasurement.Evaluations();
    // These index checks cover measurements whose evaluations or values are fewer than the
    // configuration's.
    if (AColumn.EvaluationIndex >= evaluations.size())
        return {};
    const TQLXMeasurementEvaluationValues& values = evaluations[AColumn.EvaluationIndex]->GetValues();
    return AColumn.ValueIndex < values.size() ? values[AColumn.ValueIndex].Value : TResultNumber();
}

TSeriesStatistics SeriesStatistics(const TQLXMeasurementSeries& ASeries,
                                   const TQLXMeasurementEvaluationConfiguration& AConfiguration)
{
    TSeriesStatisticsAccumulator accumulator(AConfiguration);
    for (const auto& measurement : ASeries)
        accumulator.Add(*measurement);
    return accumulator.Statistics();
}

TSeriesStatisticsAccumulator::TSeriesStatisticsAccumulator(const TQLXMeasurementEvaluationConfiguration& AConfiguration)
{
    // There is one running record per column, in column order, so the output of Statistics matches
    // ResultValueColumns entry for entry.
    for (TResultValueColumn& column : ResultValueColumns(AConfiguration)) {
        TRunning running;
        running.Value.Column = std::move(column);
        FValues.push_back(std::move(running));
    }
}

void TSeriesStatisticsAccumulator::Add(const TQLXMeasurement& AMeasurement)
{
    // Every added measurement is counted here, even one with no number in any column. Count per
    // value counts only numbers.
    ++FMeasurements;
    for (TRunning& running : FValues) {
        const TResultNumber number = ResultValue(AMeasurement, running.Value.Column);
        if (!number.IsNumber())
            continue;
        TValueStatistics& value = running.Value;
        // The shown (rounded) value is used, so the statistics agree with what the tables show.
        const double shown = number.Shown();
        value.Decimals = std::max(value.Decimals, number.Decimals());
        // The first number sets both minimum and maximum, because Count is still 0 at that point.
        value.Minimum = value.Count == 0 ? shown : std::min(value.Minimum, shown);
        value.Maximum = value.Count == 0 ? shown : std::max(value.Maximum, shown);
        ++value.Count;
        running.Sum += shown;
        // This is the Welford step. For the values 2 and 4: after 2 the mean is 2 and the sum is
        // 2·0 = 0. After 4 the deviation is 2, the mean becomes 3, and the sum gains 2·(4−3) = 2,
        // so SD = √(2/1) ≈ 1.414.
        const double deviation = shown - running.RunningMean;
        running.RunningMean += deviation / double(value.Count);
        running.SquaredDeviations += deviation * (shown - running.RunningMean);
    }
}

TSeriesStatistics TSeriesStatisticsAccumulator::Statistics() const
{
    TSeriesStatistics statistics;
    statistics.reserve(FValues.size());
    for (const TRunning& running : FValues) {
        TValueStatistics value = running.Value;
        // The mean comes from Sum divided by Count, not from RunningMean.
        if (value.Count > 0)
            value.Mean = running.Sum / double(value.Count);
        if (value.Count > 1) {
            value.StandardDeviation = std::sqrt(running.SquaredDeviations / double(value.Count - 1));
            // CV is left empty when the mean shows as zero at the value's decimals, which avoids
            // dividing by a mean that displays as 0.
            if (!ShowsAsZero(value.Mean, value.Decimals))
                value.CoefficientOfVariation = *value.StandardDeviation / std::abs(value.Mean) * 100.0;
        }
        statistics.push_back(std::move(value));
    }
    return statistics;
}

QStringList StatisticsHeadings()
{
    return {QStringLiteral("Value"), QStringLiteral("n"),   QStringLiteral("Mean"), QStringLiteral("SD"),
            QStringLiteral("CV %"),  QStringLiteral("Min"), QStringLiteral("Max")};
}

QStringList StatisticsCells(const TValueStatistics& AStatistics)
{
    // An empty optional, or Count 0, gives "-". With Count 0, Mean is still 0.0 but is never
    // printed.
    const auto number = [&](std::optional<double> AValue, int ADecimals) {
        return AValue && AStatistics.Count > 0 ? FormatFixed(*AValue, ADecimals) : NoNumber();
    };
    const int decimals = AStatistics.Decimals;
    return {AStatistics.Column.Heading(),
            QString::number(AStatistics.Count),
            number(AStatistics.Mean, decimals),
            number(AStatistics.StandardDeviation, decimals),
            number(AStatistics.CoefficientOfVariation, CoefficientOfVariationDecimals),
            number(AStatistics.Minimum, decimals),
            number(AStatistics.Maximum, decimals)};
}

} // namespace qlx::studio
