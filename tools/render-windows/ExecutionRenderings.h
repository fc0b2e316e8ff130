#pragma once
// The workbench's measurement execution dialog and measurement protocol.

#include "tools/render-windows/Renderings.h"

namespace qlx::render {

std::vector<Rendering> executionRenderings();

} // namespace qlx::render
