#include "studio/app/SeriesStatistics.h"

#include "studio/model/UQLXMeasurement.h"
#include "studio/model/UQLXMeasurementEvaluationConfiguration.h"
#include "tests/studio/app/MainFormFixture.h"
#include "tests/studio/model/ModelTestSupport.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <random>

namespace qlx::studio::test {
namespace {

// An evaluation whose results the test sets after the run, so each case
// states the values a series holds.
class TSetValueEvaluation final : public TQLXMeasurementEvaluationClass<TSetValueEvaluation> {
public:
    TSetValueEvaluation()
    {
        FValues = {{QStringLiteral("FIRMNESS"), QStringLiteral("Firmness"), {}, QStringLiteral("kg")}};
    }
    static QString ClassName() { return QStringLiteral("TSetValueEvaluation"); }
    static QString GetClassCaptionStatic() { return QStringLiteral("Set value"); }
    void DoEvaluation(const TDataPointsRef&) override {}
    void SetValue(const TResultNumber& AValue) { FValues[0].Value = AValue; }
};

TResultNumber R(double ANumber, int ADecimals)
{
    return TResultNumber::Of(ANumber, ADecimals);
}
const TResultNumber NotComputable = TResultNumber::NotComputable();
const TResultNumber NotRun;

// One measurement per value; none is a measurement without points, on which
// nothing runs.
TQLXMeasurementSeries SeriesHolding(const std::vector<std::optional<TResultNumber>>& values)
{
    TQLXMeasurementSeries series;
    for (const std::optional<TResultNumber>& value : values) {
        if (!value) {
            series.push_back(std::make_unique<TQLXMeasurement>(Curve({})));
            continue;
        }
        auto measurement = std::make_unique<TQLXMeasurement>(Curve({{0.5f, 1.0f}}));
        auto evaluation = std::make_shared<TSetValueEvaluation>();
        measurement->AddEvaluation(evaluation);
        evaluation->SetValue(*value);
        series.push_back(std::move(measurement));
    }
    return series;
}

TQLXMeasurementEvaluationConfiguration SetValueConfiguration()
{
    TQLXMeasurementEvaluationConfiguration configuration;
    configuration.Evaluations().push_back(std::make_shared<TSetValueEvaluation>());
    return configuration;
}

TEST(SeriesStatistics, HandWorkedCases)
{
    const struct {
        const char* name;
        QLocale::Language language;
        std::vector<std::optional<TResultNumber>> values;
        QStringList cells; // n, mean, SD, CV %, min, max
    } cases[] = {
        {"one measurement: a mean, no spread", QLocale::English, {R(2.47, 2)}, {"1", "2.47", "-", "-", "2.47", "2.47"}},
        // mean 2.50; deviations -0.03 0.03 -0.09 0.09; SD sqrt(0.018 / 3) = 0.0775; CV 3.10 %
        {"four fruits",
         QLocale::English,
         {R(2.47, 2), R(2.53, 2), R(2.41, 2), R(2.59, 2)},
         {"4", "2.50", "0.08", "3.1", "2.41", "2.59"}},
        // the value without a number is left out: mean 3.00, SD sqrt(2) = 1.414, CV 47.1 %
        {"a slope without a line among the values",
         QLocale::English,
         {R(2, 2), NotComputable, R(4, 2)},
         {"2", "3.00", "1.41", "47.1", "2.00", "4.00"}},
        {"a measurement without points", QLocale::English, {R(3, 2), std::nullopt}, {"1", "3.00", "-", "-", "3.00", "3.00"}},
        {"equal values: SD 0 and CV 0",
         QLocale::English,
         {R(1.5, 2), R(1.5, 2), R(1.5, 2)},
         {"3", "1.50", "0.00", "0.0", "1.50", "1.50"}},
        {"a mean of 0: no CV", QLocale::English, {R(-1, 2), R(1, 2)}, {"2", "0.00", "1.41", "-", "-1.00", "1.00"}},
        {"a mean that shows as 0: no CV",
         QLocale::English,
         {R(-0.01, 2), R(0, 2), R(0.02, 2)},
         {"3", "0.00", "0.02", "-", "-0.01", "0.02"}},
        {"no number at all", QLocale::English, {NotComputable, NotRun}, {"0", "-", "-", "-", "-", "-"}},
        {"no measurement", QLocale::English, {}, {"0", "-", "-", "-", "-", "-"}},
        // mean 1.875 shown with the most decimals of any value; SD 0.530, CV 28.3 %
        {"values with different decimals",
         QLocale::English,
         {R(1.5, 1), R(2.25, 2)},
         {"2", "1.88", "0.53", "28.3", "1.50", "2.25"}},
        // mean 2.50, SD sqrt(0.0018) = 0.0424, CV 1.70 %
        {"German decimal commas", QLocale::German, {R(2.47, 2), R(2.53, 2)}, {"2", "2,50", "0,04", "1,7", "2,47", "2,53"}},
        // 2.468 and 2.532 show as 2.47 and 2.53: the table agrees with the values on screen
        {"values taken as shown", QLocale::English, {R(2.468, 2), R(2.532, 2)}, {"2", "2.50", "0.04", "1.7", "2.47", "2.53"}},
        {"negative slopes", QLocale::English, {R(-2, 2), R(-4, 2)}, {"2", "-3.00", "1.41", "47.1", "-4.00", "-2.00"}},
    };
    const TQLXMeasurementEvaluationConfiguration configuration = SetValueConfiguration();
    for (const auto& c : cases) {
        ScopedLocale locale(c.language);
        const TSeriesStatistics statistics = SeriesStatistics(SeriesHolding(c.values), configuration);
        ASSERT_EQ(statistics.size(), 1u) << c.name;
        EXPECT_EQ(StatisticsCells(statistics[0]), QStringList{"Firmness [kg]"} + c.cells) << c.name;
    }
}

// The texts a series shows, one fruit at a time, are those of the same
// statistics taken over the whole series at once with two passes (sum, then
// the deviations around the mean): series of random firmness values at two
// to three decimals, of widely different sizes and spreads.
TEST(SeriesStatistics, OneFruitAtATimeShowsWhatTheWholeSeriesShows)
{
    ScopedLocale english(QLocale::English);
    const TQLXMeasurementEvaluationConfiguration configuration = SetValueConfiguration();
    std::mt19937 random(25);
    for (int trial = 0; trial < 300; ++trial) {
        const double centre = std::pow(10.0, double(trial % 7) - 2.0);
        std::normal_distribution<double> value(centre, centre * (trial % 3 == 0 ? 1e-4 : 0.2));
        std::vector<std::optional<TResultNumber>> values;
        for (int k = 1 + trial % 40; k > 0; --k)
            values.push_back(R(value(random), 2 + trial % 2));
        const TQLXMeasurementSeries series = SeriesHolding(values);

        TSeriesStatisticsAccumulator accumulator(configuration);
        double sum = 0;
        for (std::size_t n = 1; n <= series.size(); ++n) {
            accumulator.Add(*series[n - 1]);
            sum += values[n - 1]->Shown();
            TValueStatistics twoPasses = SeriesStatistics(TQLXMeasurementSeries(), configuration)[0];
            twoPasses.Count = int(n);
            twoPasses.Decimals = 2 + trial % 2;
            twoPasses.Mean = sum / double(n);
            const auto [minimum, maximum] = std::minmax_element(
                values.begin(), values.begin() + long(n), [](const auto& a, const auto& b) { return a->Shown() < b->Shown(); });
            twoPasses.Minimum = (*minimum)->Shown();
            twoPasses.Maximum = (*maximum)->Shown();
            if (n > 1) {
                double squares = 0;
                for (std::size_t i = 0; i < n; ++i)
                    squares += (values[i]->Shown() - twoPasses.Mean) * (values[i]->Shown() - twoPasses.Mean);
                twoPasses.StandardDeviation = std::sqrt(squares / double(n - 1));
                twoPasses.CoefficientOfVariation = *twoPasses.StandardDeviation / std::abs(twoPasses.Mean) * 100.0;
            }
            ASSERT_EQ(StatisticsCells(accumulator.Statistics()[0]), StatisticsCells(twoPasses))
                << "trial " << trial << ", fruit " << n;
        }
    }
}

TEST(SeriesStatistics, EveryValueOfEveryEvaluationInTheConfigurationsOrder)
{
    ScopedLocale english(QLocale::English);
    TQLXMeasurementEvaluationConfiguration configuration;
    configuration.Evaluations() = {Evaluation('M'), Evaluation('S'), Evaluation('S'), Evaluation('T', "Skin")};
    TQLXMeasurementSeries series;
    for (float scale : {1.0f, 2.0f}) {
        auto measurement = std::make_unique<TQLXMeasurement>(std::make_shared<const TDataPoints>(RisingCurve(9, scale)));
        for (const auto& evaluation : configuration.Evaluations())
            measurement->AddEvaluation(evaluation->Clone());
        series.push_back(std::move(measurement));
    }
    QStringList headings;
    QStringList means;
    for (const TValueStatistics& value : SeriesStatistics(series, configuration)) {
        headings += value.Column.Heading();
        means += StatisticsCells(value)[2];
    }
    // Two slopes of one kind are told apart; a caption names its evaluation.
    EXPECT_EQ(headings, QStringList({"Max. force [kg]", "Deflection to max. [mm]", "Slope to max. [kg/mm]",
                                     "Slope to max. (2) [kg/mm]", "Skin: Total slope [kg/mm]"}));
    // RisingCurve(9): the maximum 1.2 kg at 3.0 mm, twice as high the second time.
    EXPECT_EQ(means[0], "1.80");
    EXPECT_EQ(means[1], "3.00");
}

} // namespace
} // namespace qlx::studio::test
