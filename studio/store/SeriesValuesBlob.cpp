#include "studio/store/SeriesValuesBlob.h"

#include <QDataStream>
#include <QIODevice>

namespace qlx::studio {
namespace {

constexpr quint8 ValuesFormat = 1;
// A configuration has a handful of values; far more is no such blob.
constexpr quint32 MaxValues = 10000;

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
    QDataStream in(ABlob);
    in.setVersion(QDataStream::Qt_6_4);
    quint8 format = 0;
    quint32 count = 0;
    in >> format >> count;
    if (in.status() != QDataStream::Ok || format != ValuesFormat || count > MaxValues)
        return std::nullopt;
    std::vector<THistoryValueSummary> values(count);
    for (THistoryValueSummary& value : values) {
        qint32 decimals = 0, numbers = 0;
        bool hasMean = false, hasSd = false;
        double mean = 0.0, sd = 0.0;
        in >> value.ValueName >> value.Unit >> decimals >> numbers >> hasMean >> mean >> hasSd >> sd;
        value.Decimals = decimals;
        value.Count = numbers;
        if (hasMean)
            value.Mean = mean;
        if (hasSd)
            value.StandardDeviation = sd;
    }
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return values;
}

} // namespace qlx::studio
