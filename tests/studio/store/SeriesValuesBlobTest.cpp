// The values blob of a series' row: what goes in comes out, and bytes that
// are no such blob give none.
#include "studio/store/SeriesValuesBlob.h"

#include <gtest/gtest.h>

using namespace qlx::studio;

namespace {

// The four-iterator std::equal also returns false when the lengths differ, and doubles are
// compared exactly, so 0.1 + 0.2 and -1e-300 must come back unrounded.
bool Same(const std::vector<THistoryValueSummary>& a, const std::vector<THistoryValueSummary>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.ValueName == y.ValueName && x.Unit == y.Unit && x.Decimals == y.Decimals && x.Count == y.Count
            && x.Mean == y.Mean && x.StandardDeviation == y.StandardDeviation;
    });
}

} // namespace

TEST(SeriesValuesBlob, GivesBackWhatWentIn)
{
    const std::vector<THistoryValueSummary> cases[] = {
        {},
        {{QStringLiteral("Max. force"), QStringLiteral("kg"), 3, 20, 6.1234, 0.1 + 0.2},
         {QStringLiteral("Firm: Slope to max."), QStringLiteral("kg/mm"), 2, 1, -1e-300, std::nullopt},
         {QStringLiteral("Total slope"), {}, 0, 0, std::nullopt, std::nullopt}},
    };
    for (const auto& values : cases) {
        const std::optional<std::vector<THistoryValueSummary>> back = DecodeSeriesValues(EncodeSeriesValues(values));
        ASSERT_TRUE(back);
        EXPECT_TRUE(Same(*back, values));
    }
}

TEST(SeriesValuesBlob, RefusesBytesThatAreNoValues)
{
    const QByteArray good = EncodeSeriesValues({{QStringLiteral("Max. force"), QStringLiteral("kg"), 3, 2, 1.0, 0.5}});
    // The cases are no bytes, the first byte replaced, one byte missing at the end, one byte too
    // many, and five bytes made of 0x01 followed by four 0xFF.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("\x02") + good.mid(1), good.left(good.size() - 1),
                                    good + '\0', QByteArray("\x01\xFF\xFF\xFF\xFF", 5)})
        EXPECT_FALSE(DecodeSeriesValues(bytes));
}
