/*
 * A frameless splash window of fixed size made of two coloured bands stacked without gaps. The
 * upper band shows a status label that UpdateStatus replaces and repaints at once; the lower band
 * shows fixed texts and the version passed in. The window is centred on the primary screen.
 */
#include "studio/ui/UQLXStudioSplashScreenForm.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace qlx::studio {
namespace {

// The size is in pixels, so the text does not scale with the screen's DPI setting.
QFont Calibri(int APixelSize, bool ABold = false)
{
    QFont font(QStringLiteral("Calibri"));
    font.setPixelSize(APixelSize);
    font.setBold(ABold);
    return font;
}

// autoFillBackground paints the Window colour; the white WindowText reaches the labels placed in
// the band, which take its palette.
QWidget* Band(int AHeight, const QColor& AColour)
{
    auto* band = new QWidget;
    band->setFixedHeight(AHeight);
    band->setAutoFillBackground(true);
    QPalette palette = band->palette();
    palette.setColor(QPalette::Window, AColour);
    palette.setColor(QPalette::WindowText, Qt::white);
    band->setPalette(palette);
    return band;
}

} // namespace

TQLXStudioSplashScreenForm::TQLXStudioSplashScreenForm(const QString& AAppVersion, QWidget* AParent)
    : QWidget(AParent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("QLXStudioSplashScreenForm"));
    setAccessibleName(QStringLiteral("QLXStudio"));
    setFixedSize(ClientWidth, ClientHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The upper band is 289 pixels and the lower band takes the rest of ClientHeight, so together
    // they fill the fixed height.
    QWidget* upper = Band(289, QColor(134, 179, 59));
    auto* upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(24, 16, 24, 16);
    FLblStatus = new QLabel(QStringLiteral("Initializing..."));
    FLblStatus->setObjectName(QStringLiteral("LblStatus"));
    FLblStatus->setFont(Calibri(32, true));
    FLblStatus->setAlignment(Qt::AlignCenter);
    // Word wrap lets a long status break over several lines inside the band.
    FLblStatus->setWordWrap(true);
    upperLayout->addWidget(FLblStatus);
    layout->addWidget(upper);

    QWidget* lower = Band(ClientHeight - 289, QColor(106, 118, 73));
    auto* lowerLayout = new QGridLayout(lower);
    lowerLayout->setContentsMargins(16, 10, 16, 8);
    auto* logo = new QLabel(QStringLiteral("BRENLOW"));
    logo->setObjectName(QStringLiteral("LblLogo"));
    logo->setFont(Calibri(26, true));
    logo->setAlignment(Qt::AlignRight | Qt::AlignTop);
    auto* address = new QLabel(QStringLiteral("Fruit firmness testing\nLaboratory instruments and software"));
    address->setObjectName(QStringLiteral("LblAddress"));
    address->setFont(Calibri(13));
    address->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    FLblAppVersion = new QLabel(QStringLiteral("QLXStudio ") + AAppVersion);
    FLblAppVersion->setObjectName(QStringLiteral("LblAppVersion"));
    FLblAppVersion->setFont(Calibri(13));
    FLblAppVersion->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    lowerLayout->addWidget(logo, 0, 1);
    lowerLayout->addWidget(address, 1, 1);
    lowerLayout->addWidget(FLblAppVersion, 1, 0);
    // Column 0 stretches, pushing the right-aligned texts to the right edge while the version sits
    // at the bottom left.
    lowerLayout->setColumnStretch(0, 1);
    layout->addWidget(lower);

    // rect() already has the fixed size, so the centre offset is exact; with no primary screen the
    // position stays as it is.
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TQLXStudioSplashScreenForm::UpdateStatus(const QString& AStatusText)
{
    FLblStatus->setText(AStatusText);
    repaint(); // no message loop runs during start-up
}

} // namespace qlx::studio
