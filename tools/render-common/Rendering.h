#pragma once
// What the window renderers share: a picture is a file name and how to draw
// it; the program draws every picture offscreen into a folder.

#include <QPixmap>
#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace qlx::render {

struct Rendering {
    QString fileName;
    std::function<QPixmap()> render;
};

// Shows a widget offscreen, lets it lay out and paint, and pictures it.
QPixmap picture(QWidget& widget);

// The main of a renderer "<program> <folder>": writes one PNG per rendering
// into the folder. A picture larger than a 1366 x 768 screen fails the run.
int renderAll(int argc, char** argv, const char* program, const std::function<std::vector<Rendering>()>& renderings);

} // namespace qlx::render
