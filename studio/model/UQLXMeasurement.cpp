/*
 * Holds one measurement's curve, shared and never null, together with the evaluations that ran on
 * it. Draw turns the curve into a chart series, GetProtocol into protocol lines, and
 * GetDataPointsAsString into the exchange text.
 */
#include "studio/model/UQLXMeasurement.h"

#include "studio/model/IXYChartSeries.h"

namespace qlx::studio {

TQLXMeasurement::TQLXMeasurement(TDataPointsRef ADataPoints)
    : FDataPoints(ADataPoints ? std::move(ADataPoints) : std::make_shared<const TDataPoints>())
{
}

void TQLXMeasurement::Draw(IXYChartSeries& AChartSeries) const
{
    AChartSeries.Clear();
    for (const TDataPoint& point : *FDataPoints)
        AChartSeries.AddXY(point.Deflection, point.Force);
}

void TQLXMeasurement::AddEvaluation(const IQLXMeasurementEvaluationPtr& AEvaluation)
{
    // A null evaluation, or one passed for an empty curve, is not run and not kept.
    if (!AEvaluation || FDataPoints->empty())
        return;
    try {
        AEvaluation->DoEvaluation(FDataPoints);
    } catch (...) {
        // Kept before rethrowing, so the protocol still lists an evaluation that failed, with
        // whatever values it holds.
        FEvaluations.push_back(AEvaluation);
        throw;
    }
    FEvaluations.push_back(AEvaluation);
}

QStringList TQLXMeasurement::GetProtocol() const
{
    if (FDataPoints->empty())
        return {QStringLiteral("Measurement contains no data")};

    QStringList lines;
    // Three more lines than points: the header, the blank line and the results heading.
    lines.reserve(qsizetype(FDataPoints->size()) + 3);
    lines += QStringLiteral("Deflection [mm]; Force [kg]");
    for (const TDataPoint& point : *FDataPoints)
        lines += FormatFixed(point.Deflection, 2) + QStringLiteral("; ") + FormatFixed(point.Force, 3);
    lines += QString();
    lines += QStringLiteral("Evaluation results");
    for (const IQLXMeasurementEvaluationPtr& evaluation : FEvaluations) {
        lines += QStringLiteral("- ") + evaluation->GetClassCaption();
        const QString caption = evaluation->GetCaption();
        // A caption made only of spaces is left out.
        if (!caption.trimmed().isEmpty())
            lines += u'"' + caption + u'"';
        const TQLXMeasurementEvaluationParameters& parameters = evaluation->GetParameters();
        if (!parameters.empty())
            lines += QStringLiteral("  Parameters:");
        for (const TQLXMeasurementEvaluationParameter& parameter : parameters)
            lines += QStringLiteral("  %1: %2 %3").arg(parameter.ParamName, parameter.ParamValue, parameter.ParamUnit);
        // The values heading is always written, unlike the parameters heading.
        lines += QStringLiteral("  Values:");
        for (const TQLXMeasurementEvaluationValue& value : evaluation->GetValues())
            lines += QStringLiteral("  %1: %2 %3").arg(value.ValueName, value.Value.Text(), value.ValueUnit);
    }
    return lines;
}

QString TQLXMeasurement::GetDataPointsAsString() const
{
    QString text;
    text.reserve(qsizetype(FDataPoints->size()) * 16);
    for (const TDataPoint& point : *FDataPoints) {
        // The separator goes before every point but the first; for example, two points give two
        // quoted items joined by one ";".
        if (!text.isEmpty())
            text += u';';
        text += u'"' + LocalizeDecimalSeparator(FormatFixed(point.Deflection, 2)) + u'\t'
            + LocalizeDecimalSeparator(FormatFixed(point.Force, 3)) + u'"';
    }
    return text;
}

} // namespace qlx::studio
