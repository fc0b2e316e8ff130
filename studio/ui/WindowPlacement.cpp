/*
 * Places windows so that their frame lies inside a screen's available area. CentreOverOwner works
 * out a centred top-left and leaves the clamping to MoveOntoScreen.
 */
#include "studio/ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace qlx::studio {

void MoveOntoScreen(QWidget& AWindow, QPoint ATopLeft)
{
    QScreen* screen = QGuiApplication::screenAt(ATopLeft);
    if (!screen)
        screen = AWindow.screen();
    const QRect area = screen->availableGeometry();
    const QSize frame = AWindow.frameGeometry().size();
    // Worked case: with an area from 0 to 1919 and an 800-wide frame, x 1500 becomes 1120. The max
    // gives clamp a valid range for a frame wider than the area, which is then put at the left
    // edge.
    const int x = std::clamp(ATopLeft.x(), area.left(), std::max(area.left(), area.right() + 1 - frame.width()));
    const int y = std::clamp(ATopLeft.y(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height()));
    AWindow.move(x, y);
}

void CentreOverOwner(QWidget& AWindow, const QWidget* AOwner)
{
    const QRect over = AOwner ? AOwner->window()->frameGeometry() : AWindow.screen()->availableGeometry();
    const QSize frame = AWindow.frameGeometry().size();
    MoveOntoScreen(AWindow, over.center() - QPoint(frame.width() / 2, frame.height() / 2));
}

} // namespace qlx::studio
