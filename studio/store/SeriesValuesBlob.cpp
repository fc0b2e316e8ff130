/*
 * Packs a series' per-value summaries into one blob and unpacks them again. EncodeSeriesValues
 * writes the blob with QDataStream. DecodeSeriesValues reads the same layout through TBlobReader,
 * which walks a view of the bytes without a stream. The order is a format byte and a count, then
 * for each value its name, unit, decimals and count, a has-mean byte with the mean, and a has-SD
 * byte with the SD. Both sides must keep that order.
 */
#include "studio/store/SeriesValuesBlob.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>
#include <bit>

namespace qlx::studio {
namespace {

constexpr quint8 ValuesFormat = 1;
// A configuration has a handful of values; far more is no such blob.
constexpr quint32 MaxValues = 10000;

// Big-endian numbers and UTF-16 texts as QDataStream writes them.
class TBlobReader {
public:
    // Holds only a view, so the byte array must outlive the reader.
    explicit TBlobReader(const QByteArray& ABytes) : FRest(ABytes) {}

    // Each read returns none and leaves the view where it was when too few bytes remain.
    std::optional<quint8> Byte()
    {
        if (FRest.isEmpty())
            return std::nullopt;
        const auto byte = quint8(FRest.front());
        FRest = FRest.sliced(1);
        return byte;
    }
    template <class TNumber>
    std::optional<TNumber> Number()
    {
        if (FRest.size() < qsizetype(sizeof(TNumber)))
            return std::nullopt;
        const TNumber number = qFromBigEndian<TNumber>(FRest.data());
        FRest = FRest.sliced(sizeof(TNumber));
        return number;
    }
    std::optional<double> Real()
    {
        const std::optional<quint64> bits = Number<quint64>();
        // QDataStream writes a double as its 64 bits big-endian, so the bits read are
        // reinterpreted as they are.
        return bits ? std::optional(std::bit_cast<double>(*bits)) : std::nullopt;
    }
    // A byte count (0xFFFFFFFF for a null text), then UTF-16 big-endian.
    std::optional<QString> Text()
    {
        const std::optional<quint32> bytes = Number<quint32>();
        if (!bytes)
            return std::nullopt;
        if (*bytes == 0xFFFFFFFFu)
            return QString();
        // An odd count cannot be UTF-16, and a count past the end means a cut-off blob. Example: a
        // two-letter name is a count of 4 followed by 4 bytes.
        if (*bytes % 2 || FRest.size() < qsizetype(*bytes))
            return std::nullopt;
        QString text(qsizetype(*bytes / 2), Qt::Uninitialized);
        qFromBigEndian<char16_t>(FRest.data(), text.size(), text.data());
        FRest = FRest.sliced(*bytes);
        return text;
    }
    bool AtEnd() const { return FRest.isEmpty(); }

private:
    QByteArrayView FRest;
};

} // namespace

QByteArray EncodeSeriesValues(const std::vector<THistoryValueSummary>& AValues)
{
    QByteArray blob;
    QDataStream out(&blob, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << ValuesFormat << quint32(AValues.size());
    for (const THistoryValueSummary& value : AValues)
        out << value.ValueName << value.Unit << qint32(value.Decimals) << qint32(value.Count) << value.Mean.has_value()
            << value.Mean.value_or(0.0) << value.StandardDeviation.has_value()
            << value.StandardDeviation.value_or(0.0);
    return blob;
}

std::optional<std::vector<THistoryValueSummary>> DecodeSeriesValues(const QByteArray& ABlob)
{
    // Read by hand in QDataStream's layout: the table of 10,000 series
    // decodes 10,000 blobs, and a stream over a buffer per blob cost more
    // than the query.
    TBlobReader in(ABlob);
    const std::optional<quint8> format = in.Byte();
    const std::optional<quint32> count = in.Number<quint32>();
    // The count is checked before the vector is sized, so a damaged count cannot allocate millions
    // of entries.
    if (format != ValuesFormat || !count || *count > MaxValues)
        return std::nullopt;
    std::vector<THistoryValueSummary> values(*count);
    for (THistoryValueSummary& value : values) {
        const std::optional<QString> name = in.Text(), unit = in.Text();
        const std::optional<qint32> decimals = in.Number<qint32>(), numbers = in.Number<qint32>();
        const std::optional<quint8> hasMean = in.Byte();
        const std::optional<double> mean = in.Real();
        const std::optional<quint8> hasSd = in.Byte();
        const std::optional<double> sd = in.Real();
        // All eight fields are read before a single check; a value with an empty name and unit
        // takes 34 bytes.
        if (!name || !unit || !decimals || !numbers || !hasMean || !mean || !hasSd || !sd)
            return std::nullopt;
        value.ValueName = *name;
        value.Unit = *unit;
        value.Decimals = *decimals;
        value.Count = *numbers;
        // The mean's 8 bytes are always present; the flag alone decides whether they are used.
        if (*hasMean)
            value.Mean = *mean;
        if (*hasSd)
            value.StandardDeviation = *sd;
    }
    // Trailing bytes mean the blob is not of this layout.
    if (!in.AtEnd())
        return std::nullopt;
    return values;
}

} // namespace qlx::studio
