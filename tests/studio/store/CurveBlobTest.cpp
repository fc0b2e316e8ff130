// The compact curve: every float comes back bit for bit, a resampled curve
// takes well under its eight raw bytes per point, and bytes that are no
// curve give none instead of a wrong one.
#include "studio/store/CurveBlob.h"
#include "tests/studio/store/GeneratedHistory.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

using namespace qlx::studio;

// Each case is encoded, decoded and compared bit by bit, because == treats every NaN as unequal to
// itself and cannot tell -0.0 from 0.0.
TEST(CurveBlob, ComesBackBitForBit)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    // The extremes include the largest and lowest floats, the smallest denormal, both infinities
    // and two raw bit patterns made with bit_cast.
    const struct {
        const char* name;
        TDataPoints points;
    } cases[] = {
        {"no points", {}},
        {"one point", {{0.0f, 0.0f}}},
        {"signed zeros and a sign flip", {{-0.0f, 0.0f}, {0.1f, -0.0f}, {-3.5f, 2.25f}}},
        {"extremes", {{std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()},
                      {std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::min()},
                      {inf, -inf},
                      {std::bit_cast<float>(0x7FC00001u), std::bit_cast<float>(0xFFFFFFFFu)},
                      {0.0f, 0.0f}}},
        {"a resampled fruit", qlx::test::MakeCurve(2000, 6.5, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty optional from DecodeCurve would mean the encoded bytes were refused.
        const std::optional<TDataPoints> back = DecodeCurve(EncodeCurve(c.points));
        ASSERT_TRUE(back);
        EXPECT_TRUE(qlx::test::SameCurveBits(*back, c.points));
    }
}

TEST(CurveBlob, KeepsAResampledFruitCompact)
{
    const TDataPoints fruit = qlx::test::MakeCurve(2000, 6.5, 11);
    const QByteArray blob = EncodeCurve(fruit);
    // With 2000 points of eight raw bytes each, the blob must stay under 8000 / 2 = 4000 bytes.
    EXPECT_LT(blob.size(), qsizetype(fruit.size() * sizeof(TDataPoint)) / 2) << blob.size() << " bytes";
}

TEST(CurveBlob, RefusesBytesThatAreNoCurve)
{
    // A valid two-point blob that the cases below alter.
    const QByteArray good = EncodeCurve({{0.1f, 1.5f}, {0.2f, 1.75f}});
    // A first byte changed to 2 is refused, and so are dropping the last byte and appending one,
    // so the decoder needs exactly the bytes it was given.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"another format", QByteArray("\x02", 1) + good.mid(1)},
        {"cut short", good.left(good.size() - 1)},
        {"a byte left over", good + '\0'},
        {"more points than bytes", QByteArray("\x01\xFF\xFF\xFF\x7F\x00\x00", 7)},
        {"a number that never ends", QByteArray("\x01\x01") + QByteArray(12, '\xFF')},
        {"a difference beyond a float", QByteArray("\x01\x01") + QByteArray("\xFF\xFF\xFF\xFF\x7F", 5) + QByteArray(1, '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case must give an empty optional rather than a wrong curve.
        EXPECT_FALSE(DecodeCurve(c.bytes));
    }
}
