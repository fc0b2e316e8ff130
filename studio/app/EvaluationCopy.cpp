#include "studio/app/EvaluationCopy.h"

namespace qlx::studio {

IQLXMeasurementEvaluationPtr CloneWithCaptionAndParameters(const IQLXMeasurementEvaluation& AEvaluation)
{
    IQLXMeasurementEvaluationPtr clone = AEvaluation.Clone();
    clone->SetCaption(AEvaluation.GetCaption());
    for (const TQLXMeasurementEvaluationParameter& parameter : AEvaluation.GetParameters())
        clone->SetParameter(parameter.ParamName, parameter.ParamValue);
    return clone;
}

} // namespace qlx::studio
