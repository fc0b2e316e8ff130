// qlx-render-windows <folder>: draws each of the driver's windows offscreen
// and writes one PNG file per window into the folder.
#include "tools/render-windows/Renderings.h"

int main(int argc, char** argv)
{
    return qlx::render::renderAll(argc, argv, "qlx-render-windows", qlx::render::renderings);
}
