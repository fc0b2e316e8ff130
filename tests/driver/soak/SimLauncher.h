#pragma once
// Runs the qlx-sim program as a child process with plain POSIX calls (the
// soak program is a client without Qt of its own).

#include <string>
#include <sys/types.h>
#include <vector>

namespace qlx::soak {

class SimLauncher {
public:
    SimLauncher(const std::string& program, const std::vector<std::string>& arguments);
    ~SimLauncher();
    SimLauncher(const SimLauncher&) = delete;
    SimLauncher& operator=(const SimLauncher&) = delete;

    // The terminal the instrument serves; empty when it did not start.
    const std::string& ptyPath() const { return ptyPath_; }

private:
    pid_t pid_ = -1;
    std::string ptyPath_;
};

} // namespace qlx::soak
