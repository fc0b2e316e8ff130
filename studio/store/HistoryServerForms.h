#pragma once
// The files docs/history-server/form-N.sql as the build found them
// (HistoryServerForms.cpp is made from them by CMake), by number.

#include <vector>

namespace qlx::studio {

struct THistoryServerForm {
    int Version = 0;
    const char* Script = nullptr;
};

const std::vector<THistoryServerForm>& HistoryServerForms();

} // namespace qlx::studio
