#include "studio/app/SeriesStatistics.h"

#include "studio/model/QLXNumberText.h"
#include "studio/model/UQLXMeasurement.h"
#include "studio/model/UQLXMeasurementEvaluationConfiguration.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace qlx::studio {
namespace {

constexpr int CoefficientOfVariationDecimals = 1;

QString NoNumber()
{
    return QStringLiteral("-");
}

bool ShowsAsZero(double AValue, int ADecimals)
{
    const QString text = FormatFixed(AValue, ADecimals);
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
}

} // namespace

QString TResultValueColumn::Heading() const
{
    return ValueUnit.isEmpty() ? Label : QStringLiteral("%1 [%2]").arg(Label, ValueUnit);
}

std::vector<TResultValueColumn> ResultValueColumns(const TQLXMeasurementEvaluationConfiguration& AConfiguration)
{
    std::vector<TResultValueColumn> columns;
    QHash<QString, int> uses;
    const auto& evaluations = AConfiguration.Evaluations();
    for (std::size_t e = 0; e < evaluations.size(); ++e) {
        const QString caption = evaluations[e]->GetCaption().trimmed();
        const TQLXMeasurementEvaluationValues& values = evaluations[e]->GetValues();
        for (std::size_t v = 0; v < values.size(); ++v) {
            QString label = caption.isEmpty() ? values[v].ValueName : caption + QStringLiteral(": ") + values[v].ValueName;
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
    if (AColumn.EvaluationIndex >= evaluations.size())
        return {};
    const TQLXMeasurementEvaluationValues& values = evaluations[AColumn.EvaluationIndex]->GetValues();
    return AColumn.ValueIndex < values.size() ? values[AColumn.ValueIndex].Value : TResultNumber();
}

TSeriesStatistics SeriesStatistics(const TQLXMeasurementSeries& ASeries,
                                   const TQLXMeasurementEvaluationConfiguration& AConfiguration)
{
    TSeriesStatistics statistics;
    std::vector<double> numbers;
    numbers.reserve(ASeries.size());
    for (TResultValueColumn& column : ResultValueColumns(AConfiguration)) {
        TValueStatistics value;
        numbers.clear();
        for (const auto& measurement : ASeries) {
            if (const TResultNumber number = ResultValue(*measurement, column); number.IsNumber()) {
                numbers.push_back(number.Shown());
                value.Decimals = std::max(value.Decimals, number.Decimals());
            }
        }
        value.Column = std::move(column);
        value.Count = int(numbers.size());
        if (!numbers.empty()) {
            // Two passes: the deviations are summed around the mean, so equal
            // values give exactly 0 and large values lose no digits.
            double sum = 0.0;
            for (double number : numbers)
                sum += number;
            value.Mean = sum / double(numbers.size());
            const auto [minimum, maximum] = std::minmax_element(numbers.begin(), numbers.end());
            value.Minimum = *minimum;
            value.Maximum = *maximum;
            if (numbers.size() > 1) {
                double squares = 0.0;
                for (double number : numbers)
                    squares += (number - value.Mean) * (number - value.Mean);
                value.StandardDeviation = std::sqrt(squares / double(numbers.size() - 1));
                if (!ShowsAsZero(value.Mean, value.Decimals))
                    value.CoefficientOfVariation = *value.StandardDeviation / std::abs(value.Mean) * 100.0;
            }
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
