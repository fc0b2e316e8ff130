/*
 * Keeps the main window's placement in the MAINWINDOW section of the settings file and fits a
 * saved geometry to the current desktop. Reading turns any read error into no placement. Writing
 * reads the whole document first, sets only this section's keys and hands it to WriteIniFile,
 * which replaces the file in one rename.
 */
#include "studio/app/MainWindowPlacement.h"

#include "studio/app/IniFile.h"

#include <algorithm>

namespace qlx::studio {
namespace {

const QString Section = QStringLiteral("MAINWINDOW");

} // namespace

std::optional<TMainWindowPlacement> ReadMainWindowPlacement(const QString& AFilename)
{
    try {
        const IniDocument ini = ReadIniFile(AFilename);
        // -1 marks a missing key, so a missing or non-positive width or height both mean no usable
        // placement.
        constexpr std::int32_t missing = -1;
        const std::int32_t width = ini.ReadInteger(Section, QStringLiteral("Width"), missing);
        const std::int32_t height = ini.ReadInteger(Section, QStringLiteral("Height"), missing);
        if (width <= 0 || height <= 0)
            return std::nullopt;
        TMainWindowPlacement placement;
        placement.NormalGeometry = QRect(ini.ReadInteger(Section, QStringLiteral("Left"), 0),
                                         ini.ReadInteger(Section, QStringLiteral("Top"), 0), width, height);
        placement.Maximized = ini.ReadBool(Section, QStringLiteral("Maximized"), false);
        placement.DeviceControlOpen = ini.ReadBool(Section, QStringLiteral("DeviceControlOpen"), true);
        placement.ConfigurationOpen = ini.ReadBool(Section, QStringLiteral("ConfigurationOpen"), true);
        return placement;
    } catch (const EQLXError&) {
        return std::nullopt;
    }
}

void WriteMainWindowPlacement(const QString& AFilename, const TMainWindowPlacement& APlacement)
{
    // Reading first keeps every other section and key; an unreadable file throws here, before
    // anything is written.
    IniDocument ini = ReadIniFile(AFilename);
    const QRect& geometry = APlacement.NormalGeometry;
    ini.WriteInteger(Section, QStringLiteral("Left"), geometry.left());
    ini.WriteInteger(Section, QStringLiteral("Top"), geometry.top());
    ini.WriteInteger(Section, QStringLiteral("Width"), geometry.width());
    ini.WriteInteger(Section, QStringLiteral("Height"), geometry.height());
    ini.WriteBool(Section, QStringLiteral("Maximized"), APlacement.Maximized);
    ini.WriteBool(Section, QStringLiteral("DeviceControlOpen"), APlacement.DeviceControlOpen);
    ini.WriteBool(Section, QStringLiteral("ConfigurationOpen"), APlacement.ConfigurationOpen);
    WriteIniFile(AFilename, ini);
}

QRect FittedToDesktop(const QRect& AGeometry, const QSize& AFrame, const QRect& ADesktop, const QSize& AMinimum)
{
    // The inside is capped so that it and the frame fit the desktop, then raised to the minimum,
    // which wins on a small desktop. Example: desktop 1920x1080, frame 16x39, geometry 2500x1200,
    // minimum 800x600 gives 1904x1041.
    const QSize inside = AGeometry.size().boundedTo(ADesktop.size() - AFrame).expandedTo(AMinimum);
    const QSize whole = inside + AFrame;
    // right()+1 is the first column past the desktop. The max keeps std::clamp's upper bound no
    // lower than its lower bound, so a window wider than the desktop starts at its left edge. In
    // the example the whole window is 1920 wide, so a left of 100 becomes 0.
    const int left = std::clamp(AGeometry.left(), ADesktop.left(), std::max(ADesktop.left(), ADesktop.right() + 1 - whole.width()));
    const int top = std::clamp(AGeometry.top(), ADesktop.top(), std::max(ADesktop.top(), ADesktop.bottom() + 1 - whole.height()));
    return QRect(QPoint(left, top), inside);
}

} // namespace qlx::studio
