/*
 * Deep-copies evaluations and configurations. Each evaluation is cloned and then given the
 * source's caption and every parameter value by name. A configuration copy carries the name,
 * comment, displacement resolution and such a clone of each evaluation.
 */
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

void CopyConfiguration(TQLXMeasurementEvaluationConfiguration& ATarget,
                       const TQLXMeasurementEvaluationConfiguration& ASource)
{
    // All clones are made before ATarget is touched, so a failure while cloning leaves the target
    // as it was.
    std::vector<IQLXMeasurementEvaluationPtr> copies;
    copies.reserve(ASource.Evaluations().size());
    for (const IQLXMeasurementEvaluationPtr& evaluation : ASource.Evaluations())
        copies.push_back(CloneWithCaptionAndParameters(*evaluation));
    ATarget.SetName(ASource.Name());
    ATarget.SetComment(ASource.Comment());
    ATarget.SetDisplacementResolution(ASource.DisplacementResolution());
    // Replaces the target's former list of evaluations rather than adding to it.
    ATarget.Evaluations() = std::move(copies);
}

std::unique_ptr<TQLXMeasurementEvaluationConfiguration> CopyOf(const TQLXMeasurementEvaluationConfiguration& ASource)
{
    auto copy = std::make_unique<TQLXMeasurementEvaluationConfiguration>();
    CopyConfiguration(*copy, ASource);
    return copy;
}

} // namespace qlx::studio
