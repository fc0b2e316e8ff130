/*
 * A bold label of fixed width whose text is the path elided in the middle; an optional handler
 * runs on a left release inside it.
 */
#include "studio/ui/PathLabel.h"

#include <QMouseEvent>

namespace qlx::studio {

PathLabel::PathLabel(const QString& AObjectName, int AWidth, std::function<void()> AClick)
    : FClick(std::move(AClick))
{
    setObjectName(AObjectName);
    setFixedWidth(AWidth);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    if (FClick)
        setCursor(Qt::PointingHandCursor);
}

void PathLabel::SetPath(const QString& APath)
{
    FPath = APath;
    // Elided to the width minus both margins; FPath keeps the full path.
    setText(fontMetrics().elidedText(APath, Qt::ElideMiddle, width() - 2 * margin()));
    setToolTip(APath);
    setAccessibleName(APath);
}

void PathLabel::mouseReleaseEvent(QMouseEvent* AEvent)
{
    QLabel::mouseReleaseEvent(AEvent);
    // Pressing inside but releasing outside is no click.
    if (FClick && AEvent->button() == Qt::LeftButton && rect().contains(AEvent->position().toPoint()))
        FClick();
}

} // namespace qlx::studio
