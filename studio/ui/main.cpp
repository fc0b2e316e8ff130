// QLXStudio, the laboratory workbench of the QLX firmness tester.
#include "studio/ui/QLXStudioStartup.h"

int main(int argc, char** argv)
{
    return qlx::studio::RunQLXStudio(argc, argv);
}
