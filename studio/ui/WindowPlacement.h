#pragma once
// Where the workbench's dialogs appear: at a given point or over their
// owner, always whole on the screen, so that no button is out of reach.

#include <QPoint>

class QWidget;

namespace qlx::studio {

// Moves the window's frame to ATopLeft, shifted as little as needed to lie
// inside the available area of the screen under that point.
void MoveOntoScreen(QWidget& AWindow, QPoint ATopLeft);

// The window's frame centred over its owner's frame (over the screen when
// it has no owner), kept on the screen.
void CentreOverOwner(QWidget& AWindow, const QWidget* AOwner);

} // namespace qlx::studio
