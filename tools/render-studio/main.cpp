// qlx-render-studio <folder>: draws each of the workbench's windows
// offscreen and writes one PNG file per window into the folder.
#include "tools/render-studio/StudioRenderings.h"

int main(int argc, char** argv)
{
    return qlx::render::renderAll(argc, argv, "qlx-render-studio", qlx::render::studioRenderings);
}
