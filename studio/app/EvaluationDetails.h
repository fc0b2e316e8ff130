#pragma once
// The lines of the evaluation text pane: each evaluation with its caption,
// parameters and (once measured) results, then the resolution and comment.

#include "studio/app/MainFormControls.h"
#include "studio/model/UIQLXMeasurementEvaluation.h"

namespace qlx::studio {

class TQLXMeasurementEvaluationConfiguration;

// AWithResults: the evaluations have run on a measurement of the series.
std::vector<TEvaluationDetailsLine> EvaluationDetailsLines(const std::vector<IQLXMeasurementEvaluationPtr>& AEvaluations,
                                                           bool AWithResults,
                                                           const TQLXMeasurementEvaluationConfiguration& AConfiguration);

QString DisplacementResolutionText(TDisplacementResolution AResolution);

} // namespace qlx::studio
