#pragma once
// Measurements, configurations and a private exchange folder for the
// exchange tests.

#include "studio/exchange/ExchangeFolder.h"
#include "studio/model/UQLXMaxForceMeasurementEvaluation.h"
#include "studio/model/UQLXMeasurement.h"
#include "studio/model/UQLXMeasurementConfiguration.h"
#include "tests/studio/model/ModelTestSupport.h"

#include <QTemporaryDir>
#include <unistd.h>

namespace qlx::studio::test {

// An evaluation whose values are given, as if a run had produced them.
class TFixedValuesEvaluation final : public TQLXMeasurementEvaluationClass<TFixedValuesEvaluation> {
public:
    TFixedValuesEvaluation() = default;
    explicit TFixedValuesEvaluation(TQLXMeasurementEvaluationValues AValues) { FValues = std::move(AValues); }
    static QString ClassName() { return QStringLiteral("TFixedValuesEvaluation"); }
    static QString GetClassCaptionStatic() { return QStringLiteral("Fixed values"); }
    void DoEvaluation(const TDataPointsRef&) override {}
};

inline TQLXMeasurementEvaluationValue Value(const char* AInternalName, TResultNumber AValue)
{
    return {QString::fromLatin1(AInternalName), QString::fromLatin1(AInternalName), AValue, QStringLiteral("kg")};
}

// A measurement of the curve with a maximum-force evaluation run on it and
// the fixed values after it.
inline std::unique_ptr<TQLXMeasurement> MeasurementWith(TDataPointsRef ACurve,
                                                        TQLXMeasurementEvaluationValues AFixedValues = {})
{
    auto measurement = std::make_unique<TQLXMeasurement>(std::move(ACurve));
    measurement->AddEvaluation(std::make_shared<TQLXMaxForceMeasurementEvaluation>());
    if (!AFixedValues.empty())
        measurement->AddEvaluation(std::make_shared<TFixedValuesEvaluation>(std::move(AFixedValues)));
    return measurement;
}

inline std::unique_ptr<TQLXMeasurementConfiguration> ConfigurationNamed(const QString& AName)
{
    auto configuration = std::make_unique<TQLXMeasurementConfiguration>();
    configuration->MeasurementEvaluation().SetName(AName);
    return configuration;
}

// A fresh exchange folder (mode 0700) in the temporary folder.
class PrivateExchangeFolder {
public:
    PrivateExchangeFolder() : folder_(OpenExchangeFolder(dir_.path() + QStringLiteral("/x"), ::geteuid())) {}
    const QString& path() const { return folder_.ResolvedPath; }

private:
    QTemporaryDir dir_;
    TExchangeFolder folder_;
};

} // namespace qlx::studio::test
