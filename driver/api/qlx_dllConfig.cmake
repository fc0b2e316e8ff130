# The QLX driver library: find_package(qlx_dll) gives the imported target
# qlx_dll::qlx_dll (the library and the directory of qlx_dll.h).
include("${CMAKE_CURRENT_LIST_DIR}/qlx_dllTargets.cmake")
