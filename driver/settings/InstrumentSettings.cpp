#include "driver/settings/InstrumentSettings.h"

#include <cmath>

namespace qlx::driver {
namespace {

// The distance with the display's one decimal, rounded as the display rounds it.
double shownDistance(double millimetres)
{
    return QString::number(millimetres, 'f', 1).toDouble();
}

} // namespace

QString settingText(const std::optional<int>& value)
{
    return value ? QString::number(*value) : QString();
}

long measureDistanceTenths(double millimetres)
{
    return millimetres > 0 ? std::lround(shownDistance(millimetres) * 10.0) : 0;
}

float wholeMeasureDistance(const std::optional<double>& millimetres)
{
    return millimetres && *millimetres > 0 ? float(std::trunc(shownDistance(*millimetres))) : 0.0f;
}

} // namespace qlx::driver
