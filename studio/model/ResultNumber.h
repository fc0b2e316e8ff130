#pragma once
// One result value of an evaluation's last run, kept as a number with the
// decimals it is shown with. The text is made where the value is shown,
// logged or sent, never parsed back.

#include <QString>

namespace qlx::studio {

class TResultNumber {
public:
    // Not run yet: no number and an empty text.
    TResultNumber() = default;
    static TResultNumber Of(double ANumber, int ADecimals);
    // The evaluation ran but has no finite result (a slope over equal
    // deflections): "-".
    static TResultNumber NotComputable();

    bool HasRun() const { return FState != TState::NotRun; }
    bool IsNumber() const { return FState == TState::Number; }
    double Number() const { return FNumber; }
    // The number as its text reads, rounded to its decimals; what tables,
    // statistics and the data exchange take.
    double Shown() const { return FShown; }
    int Decimals() const { return FDecimals; }
    // Fixed decimals with the user's decimal separator; "-" when not
    // computable; empty before the run.
    QString Text() const;

    bool operator==(const TResultNumber&) const = default;

private:
    enum class TState : unsigned char { NotRun, Number, NotComputable };
    TState FState = TState::NotRun;
    int FDecimals = 0;
    double FNumber = 0.0;
    double FShown = 0.0;
};

} // namespace qlx::studio
