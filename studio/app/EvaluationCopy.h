#pragma once
// A fresh evaluation for one measurement: a clone of the configured one that
// keeps its caption and parameter values (a bare Clone drops both).

#include "studio/model/UIQLXMeasurementEvaluation.h"

namespace qlx::studio {

IQLXMeasurementEvaluationPtr CloneWithCaptionAndParameters(const IQLXMeasurementEvaluation& AEvaluation);

} // namespace qlx::studio
