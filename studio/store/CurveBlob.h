#pragma once
// The compact binary form of a curve: the two channels (deflections, then
// forces) each as the second differences of the floats' bit patterns, zigzag
// coded in variable-length bytes. Resampled curves step evenly and bend
// slowly, so most points take two to four bytes instead of eight, and the
// floats come back bit for bit.

#include "studio/model/QLXTypes.h"

#include <QByteArray>
#include <optional>

namespace qlx::studio {

QByteArray EncodeCurve(const TDataPoints& APoints);

// The curve of a blob; none for a blob that is not one (unknown format,
// cut short, bytes left over, a count that the bytes cannot hold).
std::optional<TDataPoints> DecodeCurve(const QByteArray& ABlob);

} // namespace qlx::studio
