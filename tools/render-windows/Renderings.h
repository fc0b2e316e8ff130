#pragma once
// The pictures qlx-render-windows makes: a file name and how to draw it.

#include <QPixmap>
#include <QWidget>
#include <QString>
#include <functional>
#include <vector>

namespace qlx::render {

struct Rendering {
    QString fileName;
    std::function<QPixmap()> render;
};

std::vector<Rendering> renderings();

// Shows a widget offscreen, lets it lay out and paint, and pictures it.
QPixmap picture(QWidget& widget);

} // namespace qlx::render
