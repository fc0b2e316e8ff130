/*
 * Builds the coloured strips for dialogs. ColouredBand makes a fixed-height widget painted through
 * its palette, and TitleBand puts a bold label on a band in the title colour.
 */
#include "studio/ui/DialogBands.h"

#include <QHBoxLayout>
#include <QLabel>

namespace qlx::studio {

QWidget* ColouredBand(const QString& AObjectName, const QColor& AColour, int AHeight)
{
    auto* band = new QWidget;
    band->setObjectName(AObjectName);
    band->setFixedHeight(AHeight);
    // Without auto-fill, the palette's Window colour would not be painted behind the band.
    band->setAutoFillBackground(true);
    QPalette colours = band->palette();
    colours.setColor(QPalette::Window, AColour);
    // White WindowText is what turns the caption white, since the label takes its palette from the
    // band it sits in.
    colours.setColor(QPalette::WindowText, Qt::white);
    band->setPalette(colours);
    return band;
}

QWidget* TitleBand(const QString& APanelName, const QString& ALabelName, const QString& ACaption, int AHeight)
{
    QWidget* band = ColouredBand(APanelName, TitleBandColour, AHeight);
    auto* layout = new QHBoxLayout(band);
    // Only the sides get a margin, so the caption uses the band's whole fixed height.
    layout->setContentsMargins(12, 0, 12, 0);
    auto* caption = new QLabel(ACaption);
    caption->setObjectName(ALabelName);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    layout->addWidget(caption);
    return band;
}

} // namespace qlx::studio
