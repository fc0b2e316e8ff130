#include "studio/ui/CurveColours.h"

#include <array>

namespace qlx::studio {
namespace {

// Kelly's colours of maximum contrast without the whites, the strongest first.
constexpr std::array<QRgb, DistinctCurveColours> Colours = {
    0x0067a5, 0xbe0032, 0x008856, 0xf38400, 0x875692, 0x882d17, 0xe68fac, 0x848482, 0x8db600, 0xa1caf1,
    0xf3c300, 0x604e97, 0xf99379, 0x2b3d26, 0xb3446c, 0xdcd300, 0x654522, 0xe25822, 0xc2b280, 0x222222,
};

} // namespace

QColor CurveColour(int AFruit)
{
    const int index = ((AFruit - 1) % DistinctCurveColours + DistinctCurveColours) % DistinctCurveColours;
    return QColor(Colours[std::size_t(index)]);
}

} // namespace qlx::studio
