/*
 * Paints a collapsible panel: a caption bar of CaptionBarHeight over a content widget laid out
 * below it. A click on the bar, or Space or Enter while the bar has focus, only emits
 * expandRequested or collapseRequested. The panel changes only when its owner then calls
 * setCollapsed, which shows or hides the content and repaints.
 */
#include "studio/ui/CategoryPanel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace qlx::studio {

CategoryPanel::CategoryPanel(const QString& AObjectName, QWidget* AParent)
    : QWidget(AParent)
    , FContent(new QWidget(this))
{
    setObjectName(AObjectName);
    FContent->setObjectName(AObjectName + QStringLiteral("Content"));
    setFocusPolicy(Qt::TabFocus); // the caption bar opens and closes by keyboard too
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAttribute(Qt::WA_StyledBackground, false);
}

void CategoryPanel::setCaption(const QString& ACaption)
{
    // An unchanged caption skips the repaint.
    if (FCaption == ACaption)
        return;
    FCaption = ACaption;
    setAccessibleName(ACaption); // painted, so screen readers need it here
    update();
}

void CategoryPanel::setCollapsed(bool ACollapsed)
{
    // No early return: every call sets the content's visibility and the accessible description
    // again.
    FCollapsed = ACollapsed;
    FContent->setVisible(!ACollapsed);
    setAccessibleDescription(ACollapsed ? tr("collapsed") : tr("expanded"));
    update();
}

void CategoryPanel::setPanelHeight(int AHeight)
{
    // Heights below the caption bar are raised to it, so the bar always fits.
    const int height = std::max(AHeight, CaptionBarHeight);
    setFixedHeight(height);
}

void CategoryPanel::resizeEvent(QResizeEvent* AEvent)
{
    // The content fills whatever lies below the bar and is zero high when the panel is no taller
    // than the bar.
    FContent->setGeometry(0, CaptionBarHeight, width(), std::max(height() - CaptionBarHeight, 0));
    QWidget::resizeEvent(AEvent);
}

void CategoryPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect bar(0, 0, width(), CaptionBarHeight);
    // Grey while disabled; changeEvent repaints when the enabled state changes.
    const QColor band = isEnabled() ? QColor(106, 118, 73) : QColor(160, 160, 160);
    painter.fillRect(bar, band);
    // The area under the bar is filled only while the panel is open.
    if (!FCollapsed)
        painter.fillRect(QRect(0, CaptionBarHeight, width(), height() - CaptionBarHeight), palette().window());

    // The chevron: down while open, right while closed.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // The chevron is centred 14 pixels in from the left, halfway down the bar.
    const QPointF c(14, CaptionBarHeight / 2.0);
    QPainterPath chevron;
    if (FCollapsed) {
        chevron.moveTo(c + QPointF(-3, -5));
        chevron.lineTo(c + QPointF(4, 0));
        chevron.lineTo(c + QPointF(-3, 5));
    } else {
        chevron.moveTo(c + QPointF(-5, -3));
        chevron.lineTo(c + QPointF(5, -3));
        chevron.lineTo(c + QPointF(0, 4));
    }
    painter.drawPath(chevron);

    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(Qt::white);
    // The text starts 28 pixels in, past the chevron, and stops 8 short of the right edge, so it
    // is elided to the bar's width minus 36.
    painter.drawText(bar.adjusted(28, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(FCaption, Qt::ElideRight, bar.width() - 36));
    if (hasFocus()) {
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(bar.adjusted(2, 2, -3, -3));
    }
}

void CategoryPanel::mousePressEvent(QMouseEvent* AEvent)
{
    // Only left presses on the bar toggle; everything else goes to QWidget.
    if (AEvent->button() == Qt::LeftButton && AEvent->position().y() < CaptionBarHeight)
        toggle();
    else
        QWidget::mousePressEvent(AEvent);
}

void CategoryPanel::keyPressEvent(QKeyEvent* AEvent)
{
    // Only the focused caption bar toggles: a key that a control inside the
    // panel left unused (Enter on a button) goes on to the window.
    const bool toggleKey =
        AEvent->key() == Qt::Key_Space || AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter;
    if (toggleKey && hasFocus())
        toggle();
    else
        QWidget::keyPressEvent(AEvent);
}

void CategoryPanel::changeEvent(QEvent* AEvent)
{
    if (AEvent->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(AEvent);
}

void CategoryPanel::toggle()
{
    // A disabled panel ignores the clicks and keys that reach toggle.
    if (!isEnabled())
        return;
    if (FCollapsed)
        emit expandRequested();
    else
        emit collapseRequested();
}

} // namespace qlx::studio
