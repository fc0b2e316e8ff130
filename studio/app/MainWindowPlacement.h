#pragma once
// Where the main window was and which panels the user left open, kept in a
// section of the settings file of its own ("MAINWINDOW"): the settings'
// keys and whatever else the file holds stay byte for byte.

#include <QRect>
#include <QString>
#include <optional>

namespace qlx::studio {

struct TMainWindowPlacement {
    // Not maximised: where the window's frame begins and the size of its
    // inside (the frame's size is the window manager's, which a restart may
    // not know yet when the window is placed).
    QRect NormalGeometry;
    bool Maximized = false;
    bool DeviceControlOpen = true;
    bool ConfigurationOpen = true;

    bool operator==(const TMainWindowPlacement&) const = default;
};

// None when the file holds no usable placement or cannot be read.
std::optional<TMainWindowPlacement> ReadMainWindowPlacement(const QString& AFilename);

// Updates the section in place. Throws EQLXError, the file untouched, when it
// cannot be read as a settings file or not be written: a file the settings
// refused is left for the user to keep.
void WriteMainWindowPlacement(const QString& AFilename, const TMainWindowPlacement& APlacement);

// A NormalGeometry moved and shrunk as little as needed for the window, with
// a frame of AFrame beyond its inside, to lie on ADesktop (the screen's free
// area) with an inside no smaller than AMinimum: a window saved on a larger
// or a second screen comes back whole, its title bar within reach.
QRect FittedToDesktop(const QRect& AGeometry, const QSize& AFrame, const QRect& ADesktop, const QSize& AMinimum);

} // namespace qlx::studio
