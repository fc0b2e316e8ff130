#pragma once
// The pictures qlx-render-windows makes: a file name and how to draw it.

#include "tools/render-common/Rendering.h"

namespace qlx::render {

std::vector<Rendering> renderings();

} // namespace qlx::render
