#pragma once
// For checks of what a normal user is refused: a test makes a device file
// of mode 0 and runs the check in a child process (EXPECT_EXIT) that first
// calls dropRootPrivileges. Root opens any file whatever its mode, so a child
// of a test run as root (CI) becomes the user "nobody"; a normal user's mode
// 0 file refuses it already.

#include <grp.h>
#include <unistd.h>

#include <cstdlib>

namespace qlx::test {

inline void dropRootPrivileges()
{
    if (::geteuid() != 0)
        return;
    constexpr uid_t Nobody = 65534;
    if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
        std::_Exit(99); // no check without the drop: root would pass it
}

} // namespace qlx::test
