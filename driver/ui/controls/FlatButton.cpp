/*
 * Draws and sizes a flat button by hand on top of QAbstractButton's click handling. With word wrap
 * on, the caption is first balanced over two lines by evenTwoLineCaption. The same shownCaption
 * result feeds sizeHint, heightForWidth and paintEvent, so the size asked for matches what is
 * drawn. Hover is tracked from enter and leave events and only changes the face colour and the
 * light frame's outline.
 */
#include "driver/ui/controls/FlatButton.h"

#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace qlx::driver {
namespace {

constexpr int PaddingX = 8;
constexpr int PaddingY = 5;
constexpr int GlyphGap = 6;
constexpr int PreferredTextWidth = 150; // a longer caption wraps from here on

// The line is measured in an ample rectangle with mnemonic handling, so a single "&" adds no
// width.
int lineWidth(const QFontMetrics& metrics, const QString& line)
{
    return metrics.boundingRect(QRect(0, 0, 100000, 1000), Qt::TextShowMnemonic, line).width();
}

} // namespace

// Each blank is tried as the break, and a split is kept only if its wider line is both within
// width and narrower than any split before. Example: with width 100, splits whose wider lines
// measure 120 and 90 yield the second. If no split fits, the caption comes back unchanged and
// TextWordWrap breaks it when drawn.
QString evenTwoLineCaption(const QString& caption, const QFontMetrics& metrics, int width)
{
    if (caption.contains(u'\n') || lineWidth(metrics, caption) <= width)
        return caption;
    QString best = caption;
    int bestWidth = width + 1;
    for (qsizetype blank = caption.indexOf(u' '); blank >= 0; blank = caption.indexOf(u' ', blank + 1)) {
        const int widest = std::max(lineWidth(metrics, caption.left(blank)), lineWidth(metrics, caption.mid(blank + 1)));
        if (widest < bestWidth) {
            bestWidth = widest;
            best = caption.left(blank) + u'\n' + caption.mid(blank + 1);
        }
    }
    return best;
}

FlatButton::FlatButton(const QString& caption, QWidget* parent)
    : QAbstractButton(parent)
{
    setText(caption);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void FlatButton::setFrameStyle(FrameStyle style)
{
    frameStyle_ = style;
    update();
}

void FlatButton::setWordWrap(bool on)
{
    wordWrap_ = on;
    updateGeometry();
    update();
}

QString FlatButton::shownCaption(int width) const
{
    // Wrapping decides the line breaks, so runs of blanks that padded the
    // caption for a fixed width count as one.
    return wordWrap_ ? evenTwoLineCaption(text().simplified(), fontMetrics(), width) : text();
}

// Word wrap stays on the flags even for a balanced caption, so a single line still too wide for
// the width breaks further.
int FlatButton::textFlags() const
{
    return Qt::AlignCenter | Qt::TextShowMnemonic | (wordWrap_ ? Qt::TextWordWrap : 0);
}

QRect FlatButton::captionRect(const QRect& inner) const
{
    if (icon().isNull())
        return inner;
    return inner.adjusted(iconSize().width() + GlyphGap, 0, 0, 0);
}

// The caption is laid out in the width left after padding and any glyph. The result is the taller
// of text and icon plus vertical padding, and the inner width is at least 1 so a zero or negative
// width still lays out.
int FlatButton::heightForWidth(int width) const
{
    const QRect inner(0, 0, std::max(1, width - 2 * PaddingX), 10000);
    const QRect caption = captionRect(inner);
    const QRect text = fontMetrics().boundingRect(caption, textFlags(), shownCaption(caption.width()));
    const int glyph = icon().isNull() ? 0 : iconSize().height();
    return std::max(text.height(), glyph) + 2 * PaddingY;
}

QSize FlatButton::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    const int glyph = icon().isNull() ? 0 : iconSize().width() + GlyphGap;
    // The natural width is measured without wrapping; at width 10000 shownCaption leaves the
    // caption on one line. With wrap on it is capped at 150, so a caption 220 wide with no glyph
    // asks for 166 wide and the matching wrapped height. The hint width is never under 75.
    int textWidth = metrics.boundingRect(QRect(0, 0, 10000, 10000), textFlags() & ~Qt::TextWordWrap, shownCaption(10000)).width();
    if (wordWrap_)
        textWidth = std::min(textWidth, PreferredTextWidth);
    const int width = textWidth + glyph + 2 * PaddingX;
    return {std::max(width, 75), heightForWidth(width)};
}

QSize FlatButton::minimumSizeHint() const
{
    const int glyph = icon().isNull() ? 0 : iconSize().width() + GlyphGap;
    return {glyph + 2 * PaddingX + fontMetrics().averageCharWidth() * 4, fontMetrics().height() + 2 * PaddingY};
}

void FlatButton::enterEvent(QEnterEvent* event)
{
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void FlatButton::leaveEvent(QEvent* event)
{
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void FlatButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& colors = palette();
    const bool enabled = isEnabled();
    // A checked button is drawn exactly like a pressed one.
    const bool down = isDown() || isChecked();
    const QRect frame = rect().adjusted(0, 0, -1, -1);

    QColor face = colors.color(QPalette::Button);
    if (down)
        face = face.darker(112);
    else if (hovered_ && enabled)
        face = face.lighter(106);
    painter.fillRect(rect(), face);

    if (frameStyle_ == FrameStyle::Light) {
        const bool highlight = enabled && (hovered_ || down || hasFocus());
        painter.setPen(highlight ? colors.color(QPalette::Highlight) : colors.color(QPalette::Mid));
        painter.drawRect(frame);
    } else {
        // A raised bevel that sinks while the button is held down.
        const QColor light = colors.color(QPalette::Light);
        const QColor dark = colors.color(QPalette::Dark);
        painter.setPen(down ? dark : light);
        painter.drawLine(frame.topLeft(), frame.topRight());
        painter.drawLine(frame.topLeft(), frame.bottomLeft());
        painter.setPen(down ? light : dark);
        painter.drawLine(frame.bottomLeft(), frame.bottomRight());
        painter.drawLine(frame.topRight(), frame.bottomRight());
    }

    // While pressed, the glyph and caption shift one pixel right and down along with the sunk
    // bevel.
    QRect inner = rect().adjusted(PaddingX, PaddingY, -PaddingX, -PaddingY);
    if (down)
        inner.translate(1, 1);
    if (!icon().isNull()) {
        const QRect glyph(inner.left(), inner.top() + (inner.height() - iconSize().height()) / 2,
                          iconSize().width(), iconSize().height());
        icon().paint(&painter, glyph, Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);
    }
    painter.setPen(colors.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    const QRect caption = captionRect(inner);
    painter.drawText(caption, textFlags(), shownCaption(caption.width()));

    // Only regular frames get the dotted focus box, and only once the window has seen keyboard
    // focus movement; a light frame shows focus through its highlighted outline.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange) && frameStyle_ == FrameStyle::Regular) {
        QPen pen(colors.color(QPalette::Dark), 1, Qt::DotLine);
        painter.setPen(pen);
        painter.drawRect(frame.adjusted(3, 3, -3, -3));
    }
}

} // namespace qlx::driver
