/*
 * Finds the curve point with the highest force and reports its force and its deflection, both zero
 * when no point has a positive force.
 */
#include "studio/model/UQLXMaxForceMeasurementEvaluation.h"

namespace qlx::studio {

int IndexOfMaxForce(const TDataPoints& ADataPoints)
{
    int index = 0;
    float maxForce = 0.0f;
    for (size_t i = 0; i < ADataPoints.size(); ++i) {
        // The strict comparison keeps the first of equal maxima, and starting from 0 leaves index
        // 0 when no force is above zero.
        if (ADataPoints[i].Force > maxForce) {
            maxForce = ADataPoints[i].Force;
            index = int(i);
        }
    }
    return index;
}

TQLXMaxForceMeasurementEvaluation::TQLXMaxForceMeasurementEvaluation()
{
    FValues = {
        {QStringLiteral("MAX-FORCE"), QStringLiteral("Max. force"), {}, QStringLiteral("kg")},
        {QStringLiteral("DEFLECTION-TO-MAX"), QStringLiteral("Deflection to max."), {}, QStringLiteral("mm")},
    };
}

void TQLXMaxForceMeasurementEvaluation::DoEvaluation(const TDataPointsRef& ADataPoints)
{
    TDataPoint maximum{0.0f, 0.0f};
    if (ADataPoints && !ADataPoints->empty()) {
        const TDataPoint& candidate = (*ADataPoints)[size_t(IndexOfMaxForce(*ADataPoints))];
        // Index 0 comes back also when every force is zero or negative, so this check is needed;
        // such a curve gives 0 for both values.
        if (candidate.Force > 0.0f)
            maximum = candidate;
    }
    FValues[0].Value = TResultNumber::Of(maximum.Force, ValueDecimals);
    FValues[1].Value = TResultNumber::Of(maximum.Deflection, ValueDecimals);
}

} // namespace qlx::studio
