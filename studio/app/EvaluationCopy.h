#pragma once
// A copy of an evaluation that keeps its caption and parameter values, which a
// bare Clone drops: each measurement runs one with the configured settings,
// and the editor's working copy must not lose them.

#include "studio/model/UIQLXMeasurementEvaluation.h"

namespace qlx::studio {

IQLXMeasurementEvaluationPtr CloneWithCaptionAndParameters(const IQLXMeasurementEvaluation& AEvaluation);

} // namespace qlx::studio
