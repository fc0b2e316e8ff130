/*
 * Tries five dialog positions in order and returns the first whose frame lies whole on the screen
 * and does not overlap the chart. If none fits, it falls back to the usual corner.
 */
#include "studio/ui/ExecutionDialogPlacement.h"

#include <algorithm>

namespace qlx::studio {

QPoint ExecutionDialogPlacement(const QRect& AUsual, const QRect& AOwnerFrame, const QRect& AChart,
                                const QRect& AScreen)
{
    const QSize size = AUsual.size();
    // Beside the window the dialog moves up or down as far as the screen asks.
    const int level = std::clamp(AChart.top(), AScreen.top(), std::max(AScreen.top(), AScreen.bottom() + 1 - size.height()));
    const QPoint candidates[] = {
        AUsual.topLeft(),
        {AOwnerFrame.right() + 1, level},
        {AOwnerFrame.left() - size.width(), level},
        {AChart.left(), AChart.bottom() + 1},
        {AChart.left(), AChart.top() - size.height()},
    };
    for (const QPoint& topLeft : candidates) {
        const QRect frame(topLeft, size);
        // Frames that only touch the chart's edge do not intersect it, so the +1 offsets place
        // candidates flush against the chart.
        if (AScreen.contains(frame) && !frame.intersects(AChart))
            return topLeft;
    }
    return AUsual.topLeft();
}

} // namespace qlx::studio
