#pragma once
// The workbench's windows as qlx-render-studio draws them. Each workbench
// window adds its entry to the list.

#include "tools/render-common/Rendering.h"

namespace qlx::render {

std::vector<Rendering> studioRenderings();

} // namespace qlx::render
