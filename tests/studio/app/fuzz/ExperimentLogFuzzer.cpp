// Arbitrary bytes as an experiment log that is read back into a curve, and
// as a result value of a log that the history imports: every point read is a
// finite number, a curve written as the workbench writes it and read again
// stays the same from the first round on, and a value text is either no
// number or a finite one. Any crash, leak, hang or broken rule is a finding.

#include "studio/app/ExperimentLogReader.h"
#include "studio/model/QLXError.h"
#include "studio/model/UQLXMeasurement.h"
#include "tests/support/FuzzTarget.h"

#include <cmath>
#include <cstdint>

namespace {

using namespace qlx::studio;
using qlx::test::expect;

QByteArray Written(const TDataPoints& APoints)
{
    return TQLXMeasurement(std::make_shared<const TDataPoints>(APoints)).GetProtocol().join(QStringLiteral("\r\n")).toUtf8();
}

bool Same(const TDataPoints& A, const TDataPoints& B)
{
    return A.size() == B.size()
        && std::equal(A.begin(), A.end(), B.begin(), [](const TDataPoint& a, const TDataPoint& b) {
               return a.Deflection == b.Deflection && a.Force == b.Force;
           });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const std::optional<TLogValue> number = ParseLogValue(QString::fromUtf8(bytes)))
        expect(std::isfinite(number->Number) && number->Decimals >= 0);
    TDataPoints points;
    try {
        points = ParseExperimentLog(bytes);
    } catch (const EQLXError&) {
        return 0;
    }
    for (const TDataPoint& point : points)
        expect(std::isfinite(point.Deflection) && std::isfinite(point.Force));
    const TDataPoints once = ParseExperimentLog(Written(points));
    expect(Same(ParseExperimentLog(Written(once)), once));
    return 0;
}
