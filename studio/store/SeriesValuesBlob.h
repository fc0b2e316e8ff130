#pragma once
// The mean and SD of each value of a series in one blob of the series' row,
// so that the history's table reads one row per series and nothing else.

#include "studio/store/HistoryQueries.h"

#include <QByteArray>

namespace qlx::studio {

QByteArray EncodeSeriesValues(const std::vector<THistoryValueSummary>& AValues);

// The values of a blob; none for bytes that are no such blob.
std::optional<std::vector<THistoryValueSummary>> DecodeSeriesValues(const QByteArray& ABlob);

} // namespace qlx::studio
