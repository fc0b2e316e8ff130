#include "studio/ui/MemoryReport.h"

#include <cstdio>
#include <malloc.h>

namespace qlx::studio {

void ReportUnreleasedMemory()
{
    // The run time's heap, block by block: what is still in use.
    _HEAPINFO entry{};
    std::size_t bytes = 0;
    while (_heapwalk(&entry) == _HEAPOK)
        if (entry._useflag == _USEDENTRY)
            bytes += entry._size;
    std::fprintf(stderr, "QLXStudio memory report: %zu bytes still allocated\n", bytes);
}

} // namespace qlx::studio
