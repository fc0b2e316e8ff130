/*
 * Builds the evaluation pane's lines as typed entries (heading, value, spacer, separator) rather
 * than as text, collecting them through a small writer that hands the vector over at the end. Each
 * evaluation is preceded by a separator and followed by two spacers. After all of them come the
 * resolution and, when it is not blank, the configuration's comment.
 */
#include "studio/app/EvaluationDetails.h"

#include "studio/model/UQLXMeasurementEvaluationConfiguration.h"

namespace qlx::studio {
namespace {

class TLineWriter {
public:
    void Heading(const QString& AText) { FLines.push_back({TEvaluationDetailsLine::Heading, AText}); }
    void Value(const QString& AText) { FLines.push_back({TEvaluationDetailsLine::Value, AText}); }
    void Spacer() { FLines.push_back({TEvaluationDetailsLine::Spacer, {}}); }
    // The separator carries its own text, a run of 72 underscores, while spacers carry none.
    void Separator() { FLines.push_back({TEvaluationDetailsLine::Separator, QString(72, u'_')}); }
    // Hands the lines over by move; EvaluationDetailsLines calls it once, as its last step.
    std::vector<TEvaluationDetailsLine> Take() { return std::move(FLines); }

private:
    std::vector<TEvaluationDetailsLine> FLines;
};

// Blank or whitespace-only captions and comments count as absent, so neither they nor their
// heading are written.
bool HasText(const QString& AText)
{
    return !AText.trimmed().isEmpty();
}

} // namespace

QString DisplacementResolutionText(TDisplacementResolution AResolution)
{
    switch (AResolution) {
    case dr01:
        return QStringLiteral("0.1 mm");
    case dr001:
        return QStringLiteral("0.01 mm");
    case dr05:
        // dr05 and any value outside the enumeration fall out of the switch to the 0.5 mm text.
        break;
    }
    return QStringLiteral("0.5 mm");
}

std::vector<TEvaluationDetailsLine> EvaluationDetailsLines(const std::vector<IQLXMeasurementEvaluationPtr>& AEvaluations,
                                                           bool AWithResults,
                                                           const TQLXMeasurementEvaluationConfiguration& AConfiguration)
{
    TLineWriter out;
    out.Heading(QStringLiteral("Evaluations"));
    for (const IQLXMeasurementEvaluationPtr& evaluation : AEvaluations) {
        out.Separator();
        out.Value(evaluation->GetClassCaption());
        const QString caption = evaluation->GetCaption();
        if (HasText(caption)) {
            out.Spacer();
            out.Heading(QStringLiteral("Caption"));
            out.Value(caption);
        }
        const TQLXMeasurementEvaluationParameters& parameters = evaluation->GetParameters();
        if (!parameters.empty()) {
            out.Spacer();
            out.Heading(QStringLiteral("[Parameters]"));
            for (const TQLXMeasurementEvaluationParameter& parameter : parameters) {
                out.Spacer();
                out.Heading(parameter.ParamName);
                // Value and unit are joined by one space, so "5" and "mm" give "5 mm".
                out.Value(parameter.ParamValue + u' ' + parameter.ParamUnit);
            }
        }
        if (AWithResults) {
            const TQLXMeasurementEvaluationValues& values = evaluation->GetValues();
            out.Spacer();
            // Exactly one value gives the singular heading; zero or several give "[Results]", and
            // the heading appears even when there are no values.
            out.Heading(values.size() == 1 ? QStringLiteral("[Result]") : QStringLiteral("[Results]"));
            for (const TQLXMeasurementEvaluationValue& value : values) {
                out.Spacer();
                out.Heading(value.ValueName);
                out.Value(value.Value.Text() + u' ' + value.ValueUnit);
            }
        }
        out.Spacer();
        out.Spacer();
    }
    out.Separator();
    out.Heading(QStringLiteral("Resolution"));
    out.Value(DisplacementResolutionText(AConfiguration.DisplacementResolution()));
    if (HasText(AConfiguration.Comment())) {
        out.Spacer();
        out.Heading(QStringLiteral("Comment"));
        out.Value(AConfiguration.Comment());
    }
    return out.Take();
}

} // namespace qlx::studio
