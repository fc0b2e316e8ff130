#pragma once
// A copy of an evaluation that keeps its caption and parameter values, which a
// bare Clone drops: each measurement runs one with the configured settings,
// and the editor's working copy must not lose them.

#include "studio/model/UIQLXMeasurementEvaluation.h"
#include "studio/model/UQLXMeasurementEvaluationConfiguration.h"

#include <memory>

namespace qlx::studio {

IQLXMeasurementEvaluationPtr CloneWithCaptionAndParameters(const IQLXMeasurementEvaluation& AEvaluation);

// Name, comment, spacing and a fresh copy of every evaluation (caption and
// parameter values kept) into ATarget.
void CopyConfiguration(TQLXMeasurementEvaluationConfiguration& ATarget,
                       const TQLXMeasurementEvaluationConfiguration& ASource);
std::unique_ptr<TQLXMeasurementEvaluationConfiguration> CopyOf(const TQLXMeasurementEvaluationConfiguration& ASource);

} // namespace qlx::studio
