#pragma once
// What "DEBUGMODE" asks for at the very end of the program: the memory the
// run time's heap still holds, as one line on standard error. Each platform
// reads its own heap (MemoryReport_posix.cpp, MemoryReport_win.cpp).

namespace qlx::studio {

void ReportUnreleasedMemory();

} // namespace qlx::studio
