/*
 * Turns a curve of points into a compact byte blob and back. The blob is a format byte of 1, then
 * the point count as a varint, then every deflection, then every force. Each channel stores zigzag
 * varints of the second differences of the floats' bit patterns. DecodeCurve checks the format
 * byte, limits the count by the bytes left, rebuilds each channel in the same order, and accepts
 * the blob only when every byte has been used.
 */
#include "studio/store/CurveBlob.h"

#include <bit>
#include <cstdint>

namespace qlx::studio {
namespace {

constexpr char FormatDifferences = 1;

// Seven bits per byte, low bits first, with the high bit marking that more bytes follow: 300
// becomes 0xAC 0x02.
void AppendVarint(QByteArray& AOut, std::uint64_t AValue)
{
    while (AValue >= 0x80) {
        AOut.append(char(0x80 | (AValue & 0x7F)));
        AValue >>= 7;
    }
    AOut.append(char(AValue));
}

std::uint64_t Zigzag(std::int64_t AValue)
{
    // Zigzag maps 0, -1, 1, -2 to 0, 1, 2, 3, so small negative values stay short; -3 becomes 5.
    return (std::uint64_t(AValue) << 1) ^ std::uint64_t(AValue >> 63);
}

std::int64_t Unzigzag(std::uint64_t AValue)
{
    // Reverses Zigzag: 5 gives 2 ^ -1 = -3.
    return std::int64_t(AValue >> 1) ^ -std::int64_t(AValue & 1);
}

class VarintReader {
public:
    explicit VarintReader(const QByteArray& ABytes)
        : FPosition(ABytes.constData())
        , FEnd(ABytes.constData() + ABytes.size())
    {
    }

    std::optional<std::uint64_t> Next()
    {
        std::uint64_t value = 0;
        // At most ten bytes are read. A value that is cut off, or whose continuation bit is still
        // set after ten bytes, gives no value.
        for (int shift = 0; shift < 64; shift += 7) {
            if (FPosition == FEnd)
                return std::nullopt;
            const auto byte = std::uint8_t(*FPosition++);
            value |= std::uint64_t(byte & 0x7F) << shift;
            if (!(byte & 0x80))
                return value;
        }
        return std::nullopt;
    }
    // No bounds check; the only call skips the format byte after the blob was found non-empty.
    void Skip(qsizetype ACount) { FPosition += ACount; }
    qsizetype Left() const { return FEnd - FPosition; }

private:
    const char* FPosition;
    const char* FEnd;
};

// Second differences of one channel's bit patterns, each within 34 bits.
template <class TChannel>
void AppendChannel(QByteArray& AOut, const TDataPoints& APoints, TChannel AChannel)
{
    std::int64_t previous = 0, previousStep = 0;
    for (const TDataPoint& point : APoints) {
        // bit_cast keeps the exact IEEE pattern, so decoding restores every float bit for bit,
        // negative zero included.
        const std::int64_t bits = std::bit_cast<std::uint32_t>(AChannel(point));
        // Both patterns lie in [0, 2^32). Evenly spaced values give a constant step and a second
        // difference of 0, which takes one byte.
        const std::int64_t step = bits - previous;
        AppendVarint(AOut, Zigzag(step - previousStep));
        previous = bits;
        previousStep = step;
    }
}

template <class TChannel>
bool ReadChannel(VarintReader& AReader, TDataPoints& APoints, TChannel AChannel)
{
    std::int64_t previous = 0, previousStep = 0;
    for (TDataPoint& point : APoints) {
        const std::optional<std::uint64_t> coded = AReader.Next();
        // Rejects codes of 2^36 or more; valid input stays below that, so the running sums cannot
        // overflow.
        if (!coded || *coded >> 36)
            return false;
        previousStep += Unzigzag(*coded);
        previous += previousStep;
        // The rebuilt pattern must fit in 32 bits to be a float.
        if (previous < 0 || previous > std::int64_t(UINT32_MAX))
            return false;
        AChannel(point) = std::bit_cast<float>(std::uint32_t(previous));
    }
    return true;
}

} // namespace

QByteArray EncodeCurve(const TDataPoints& APoints)
{
    QByteArray out;
    out.reserve(qsizetype(APoints.size()) * 6 + 8);
    out.append(FormatDifferences);
    AppendVarint(out, APoints.size());
    AppendChannel(out, APoints, [](const TDataPoint& p) { return p.Deflection; });
    AppendChannel(out, APoints, [](const TDataPoint& p) { return p.Force; });
    return out;
}

std::optional<TDataPoints> DecodeCurve(const QByteArray& ABlob)
{
    if (ABlob.isEmpty() || ABlob.front() != FormatDifferences)
        return std::nullopt;
    VarintReader reader(ABlob);
    reader.Skip(1);
    const std::optional<std::uint64_t> count = reader.Next();
    // Every point takes at least one byte per channel.
    if (!count || *count > std::uint64_t(reader.Left()) / 2)
        return std::nullopt;
    // The count check above bounds this allocation by the blob's size.
    TDataPoints points(*count);
    // Any bytes left over after both channels make the whole blob invalid.
    if (!ReadChannel(reader, points, [](TDataPoint& p) -> float& { return p.Deflection; })
        || !ReadChannel(reader, points, [](TDataPoint& p) -> float& { return p.Force; }) || reader.Left() != 0)
        return std::nullopt;
    return points;
}

} // namespace qlx::studio
