#include "studio/model/ResultNumber.h"

#include "studio/model/QLXNumberText.h"

#include <cmath>

namespace qlx::studio {

TResultNumber TResultNumber::Of(double ANumber, int ADecimals)
{
    if (!std::isfinite(ANumber))
        return NotComputable();
    TResultNumber result;
    result.FState = TState::Number;
    result.FNumber = ANumber;
    result.FDecimals = ADecimals;
    // Rounded exactly as the text rounds (halfway away from zero on the
    // binary value), so a table and the screen never disagree in a digit.
    result.FShown = QString::number(ANumber, 'f', ADecimals).toDouble();
    return result;
}

TResultNumber TResultNumber::NotComputable()
{
    TResultNumber result;
    result.FState = TState::NotComputable;
    return result;
}

QString TResultNumber::Text() const
{
    switch (FState) {
    case TState::Number:
        return FormatFixed(FNumber, FDecimals);
    case TState::NotComputable:
        return QStringLiteral("-");
    case TState::NotRun:
        break;
    }
    return {};
}

} // namespace qlx::studio
