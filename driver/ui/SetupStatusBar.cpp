/*
 * Paints the setup dialog's status bar as a row of panels laid out left to right. On every paint
 * it asks the driver how each panel should look: a coloured lamp, a probe picture, or sunken text
 * taken from the driver's status-bar state. Panel widths are worked out from the current font on
 * each call, so nothing about the layout is stored.
 */
#include "driver/ui/SetupStatusBar.h"

#include "driver/protocol/TQLX32.h"
#include "driver/ui/SetupPictures.h"

#include <QPainter>

namespace qlx::driver {
namespace {

constexpr int Gap = 2; // between panels

// The widest texts the five text panels show; a panel is never narrower.
constexpr std::array<const char*, 5> WidestTexts{"000.000 kg", "000.00 mm", "00000 gram", "RS232", "0000"};

// Lime, Blue and Red give fixed pure colours; any other value falls back to the palette's button
// colour.
QColor lampColour(TQLX32::LampColour lamp, const QPalette& palette)
{
    switch (lamp) {
    case TQLX32::LampColour::Lime: return QColor(0, 255, 0);
    case TQLX32::LampColour::Blue: return QColor(0, 0, 255);
    case TQLX32::LampColour::Red: return QColor(255, 0, 0);
    default: return palette.color(QPalette::Button);
    }
}

} // namespace

SetupStatusBar::SetupStatusBar(const TQLX32& driver, QWidget* parent) : QWidget(parent), driver_(driver)
{
    setObjectName(QStringLiteral("StatusBar1"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The first five panels are widened to their widest text plus 10 pixels of margin. For example, if
// "RS232" measures 40 pixels, panel 3 is at least 50 wide. Later panels keep their PanelWidths
// entry, and panel must index PanelWidths.
int SetupStatusBar::panelWidth(int panel) const
{
    const int own = PanelWidths[std::size_t(panel)];
    if (panel >= int(WidestTexts.size()))
        return own;
    return std::max(own, fontMetrics().horizontalAdvance(QString::fromLatin1(WidestTexts[std::size_t(panel)])) + 10);
}

// One gap is added per panel; the height is the font height plus 8, but never under 22.
QSize SetupStatusBar::sizeHint() const
{
    int width = 0;
    for (int panel = 0; panel < int(PanelWidths.size()); ++panel)
        width += panelWidth(panel) + Gap;
    return {width, std::max(fontMetrics().height() + 8, 22)};
}

// A panel's left edge is the sum of the widths and gaps before it; the panel leaves 2 pixels at
// the top and 1 at the bottom.
QRect SetupStatusBar::panelRect(int panel) const
{
    int x = 0;
    for (int i = 0; i < panel; ++i)
        x += panelWidth(i) + Gap;
    return {x, 2, panelWidth(panel), height() - 3};
}

// Dark top and left with light bottom and right reads as sunk; the reverse reads as raised. The
// one-pixel shrink keeps the right and bottom lines inside rect.
void SetupStatusBar::drawBevel(QPainter& painter, const QRect& rect, bool lowered) const
{
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    const QRect r = rect.adjusted(0, 0, -1, -1);
    painter.setPen(lowered ? dark : light);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(lowered ? light : dark);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

void SetupStatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, 0, width(), 0);

    for (int panel = 0; panel < int(PanelWidths.size()); ++panel) {
        const QRect box = panelRect(panel);
        const TQLX32::PanelLook look = driver_.StatusBar1DrawPanel(panel);
        // A lamp wins over an image, so the image index is ignored while a lamp is set; a negative
        // index means text.
        if (look.lamp != TQLX32::LampColour::None) {
            painter.fillRect(box.adjusted(1, 1, -1, -1), lampColour(look.lamp, palette()));
            drawBevel(painter, box, look.lowered);
        } else if (look.image >= 0) {
            const QPixmap image = probeImage(look.image, 16);
            painter.drawPixmap(box.x() + (box.width() - image.width()) / 2,
                               box.y() + (box.height() - image.height()) / 2, image);
            drawBevel(painter, box, look.lowered);
        } else {
            // Text panels are always drawn sunken, whatever the driver's lowered flag, and their
            // text is trimmed and elided to fit 2 pixels inside each side.
            drawBevel(painter, box, true);
            painter.setPen(palette().color(QPalette::WindowText));
            const QString text = driver_.Controls.StatusBar1.panels[std::size_t(panel)].trimmed();
            painter.drawText(box.adjusted(2, 0, -2, 0), Qt::AlignCenter,
                             fontMetrics().elidedText(text, Qt::ElideRight, box.width() - 4));
        }
    }
}

} // namespace qlx::driver
