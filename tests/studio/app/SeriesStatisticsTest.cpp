#include "studio/app/SeriesStatistics.h"

#include "studio/model/UQLXMeasurement.h"
#include "studio/model/UQLXMeasurementEvaluationConfiguration.h"
#include "tests/studio/app/MainFormFixture.h"
#include "tests/studio/model/ModelTestSupport.h"

#include <gtest/gtest.h>

namespace qlx::studio::test {
namespace {

// An evaluation whose value texts the test writes after the run, so each
// case states the texts a series shows.
class TTextValueEvaluation final : public TQLXMeasurementEvaluationClass<TTextValueEvaluation> {
public:
    TTextValueEvaluation()
    {
        FValues = {{QStringLiteral("FIRMNESS"), QStringLiteral("Firmness"), {}, QStringLiteral("kg")}};
    }
    static QString ClassName() { return QStringLiteral("TTextValueEvaluation"); }
    static QString GetClassCaptionStatic() { return QStringLiteral("Text value"); }
    void DoEvaluation(const TDataPointsRef&) override {}
    void SetValueText(const QString& AText) { FValues[0].Value = AText; }
};

// One measurement per text; a null text is a measurement without points,
// on which nothing runs.
TQLXMeasurementSeries SeriesShowing(const std::vector<const char*>& texts)
{
    TQLXMeasurementSeries series;
    for (const char* text : texts) {
        if (!text) {
            series.push_back(std::make_unique<TQLXMeasurement>(Curve({})));
            continue;
        }
        auto measurement = std::make_unique<TQLXMeasurement>(Curve({{0.5f, 1.0f}}));
        auto evaluation = std::make_shared<TTextValueEvaluation>();
        measurement->AddEvaluation(evaluation);
        evaluation->SetValueText(QString::fromUtf8(text));
        series.push_back(std::move(measurement));
    }
    return series;
}

TQLXMeasurementEvaluationConfiguration TextValueConfiguration()
{
    TQLXMeasurementEvaluationConfiguration configuration;
    configuration.Evaluations().push_back(std::make_shared<TTextValueEvaluation>());
    return configuration;
}

TEST(SeriesStatistics, HandWorkedCases)
{
    const struct {
        const char* name;
        QLocale::Language language;
        std::vector<const char*> texts;
        QStringList cells; // n, mean, SD, CV %, min, max
    } cases[] = {
        {"one measurement: a mean, no spread", QLocale::English, {"2.47"}, {"1", "2.47", "-", "-", "2.47", "2.47"}},
        // mean 2.50; deviations -0.03 0.03 -0.09 0.09; SD sqrt(0.018 / 3) = 0.0775; CV 3.10 %
        {"four fruits", QLocale::English, {"2.47", "2.53", "2.41", "2.59"}, {"4", "2.50", "0.08", "3.1", "2.41", "2.59"}},
        // the "-" is left out: mean 3.00, SD sqrt(2) = 1.414, CV 47.1 %
        {"a \"-\" among the values", QLocale::English, {"2.00", "-", "4.00"}, {"2", "3.00", "1.41", "47.1", "2.00", "4.00"}},
        {"a measurement without points", QLocale::English, {"3.00", nullptr}, {"1", "3.00", "-", "-", "3.00", "3.00"}},
        {"equal values: SD 0 and CV 0", QLocale::English, {"1.50", "1.50", "1.50"}, {"3", "1.50", "0.00", "0.0", "1.50", "1.50"}},
        {"a mean of 0: no CV", QLocale::English, {"-1.00", "1.00"}, {"2", "0.00", "1.41", "-", "-1.00", "1.00"}},
        {"a mean that shows as 0: no CV", QLocale::English, {"-0.01", "0.00", "0.02"}, {"3", "0.00", "0.02", "-", "-0.01", "0.02"}},
        {"no number at all", QLocale::English, {"-", ""}, {"0", "-", "-", "-", "-", "-"}},
        {"no measurement", QLocale::English, {}, {"0", "-", "-", "-", "-", "-"}},
        // mean 1.875 shown with the most decimals of any value; SD 0.530, CV 28.3 %
        {"values with different decimals", QLocale::English, {"1.5", "2.25"}, {"2", "1.88", "0.53", "28.3", "1.50", "2.25"}},
        // mean 2.50, SD sqrt(0.0018) = 0.0424, CV 1.70 %
        {"German decimal commas", QLocale::German, {"2,47", "2,53"}, {"2", "2,50", "0,04", "1,7", "2,47", "2,53"}},
        {"a point read under a German locale", QLocale::German, {"2.47", "2,53"}, {"2", "2,50", "0,04", "1,7", "2,47", "2,53"}},
        {"negative slopes", QLocale::English, {"-2.00", "-4.00"}, {"2", "-3.00", "1.41", "47.1", "-4.00", "-2.00"}},
    };
    const TQLXMeasurementEvaluationConfiguration configuration = TextValueConfiguration();
    for (const auto& c : cases) {
        ScopedLocale locale(c.language);
        const TSeriesStatistics statistics = SeriesStatistics(SeriesShowing(c.texts), configuration);
        ASSERT_EQ(statistics.size(), 1u) << c.name;
        EXPECT_EQ(StatisticsCells(statistics[0]), QStringList{"Firmness [kg]"} + c.cells) << c.name;
    }
}

TEST(SeriesStatistics, ValueTextsThatAreNoNumber)
{
    const struct {
        const char* text;
        std::optional<double> value;
        int decimals;
    } cases[] = {
        {"2.47", 2.47, 2}, {"2,47", 2.47, 2}, {"-0.50", -0.5, 2}, {"12", 12.0, 0}, {" 3.125 ", 3.125, 3},
        {"-0.00", 0.0, 2}, {"-", {}, 0},     {"", {}, 0},          {"1.2.3", {}, 0}, {"1e5", {}, 0},
        {"inf", {}, 0},    {"nan", {}, 0},   {"+1", {}, 0},        {".5", {}, 0},    {"5.", {}, 0},
        {"1 000", {}, 0},  {"2.5kg", {}, 0}, {"--1", {}, 0},       {"1-", {}, 0},
        {"1234567890123456789012345678901234567890.5", {}, 0},
    };
    for (const auto& c : cases) {
        const std::optional<TValueNumber> number = ParseValueNumber(QString::fromUtf8(c.text));
        ASSERT_EQ(number.has_value(), c.value.has_value()) << c.text;
        if (number) {
            EXPECT_DOUBLE_EQ(number->Value, *c.value) << c.text;
            EXPECT_EQ(number->Decimals, c.decimals) << c.text;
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
