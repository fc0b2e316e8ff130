#include "studio/ui/MemoryReport.h"

#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace qlx::studio {

void ReportUnreleasedMemory()
{
#if defined(__GLIBC__)
    // In use: the heap's ordinary blocks and the blocks mapped on their own.
    const struct mallinfo2 heap = mallinfo2();
    std::fprintf(stderr, "QLXStudio memory report: %zu bytes still allocated\n", heap.uordblks + heap.hblkhd);
#else
    std::fputs("QLXStudio memory report: this platform's heap gives no figure\n", stderr);
#endif
}

} // namespace qlx::studio
