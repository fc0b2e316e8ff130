// Bytes read back from the history file or its pending file: the first byte
// picks what they are read as (a curve, a series' values, a pending entry,
// a whole pending file). Nothing may crash or hang, and whatever is read
// comes back the same when written and read again.
#include "studio/store/CurveBlob.h"
#include "studio/store/PendingFile.h"
#include "studio/store/SeriesValuesBlob.h"
#include "tests/studio/store/GeneratedHistory.h"

#include <cstdint>
#include <cstdlib>

using namespace qlx::studio;

namespace {

void Require(bool ACondition)
{
    if (!ACondition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize)
{
    if (ASize == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(AData) + 1, qsizetype(ASize - 1));
    switch (AData[0] % 4) {
    case 0:
        if (const std::optional<TDataPoints> curve = DecodeCurve(bytes)) {
            const std::optional<TDataPoints> again = DecodeCurve(EncodeCurve(*curve));
            Require(again && qlx::test::SameCurveBits(*again, *curve));
        }
        break;
    case 1:
        if (const auto values = DecodeSeriesValues(bytes))
            Require(EncodeSeriesValues(*DecodeSeriesValues(EncodeSeriesValues(*values))) == EncodeSeriesValues(*values));
        break;
    case 2:
        if (const std::optional<THistoryEntry> entry = DeserializeEntry(bytes))
            Require(SerializeEntry(*DeserializeEntry(SerializeEntry(*entry))) == SerializeEntry(*entry));
        break;
    default:
        for (const THistoryEntry& entry : PendingEntriesIn(bytes))
            Require(DeserializeEntry(SerializeEntry(entry)).has_value());
        break;
    }
    return 0;
}
