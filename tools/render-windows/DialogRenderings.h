#pragma once
// The workbench's configuration editor and settings dialog in each of their
// states, drawn from plausibly filled logic.

#include "tools/render-windows/Renderings.h"

namespace qlx::render {

std::vector<Rendering> dialogRenderings();

} // namespace qlx::render
