/*
 * Wraps the POSIX calls for the exchange folder and Unix-domain stream sockets. openExchangeFolder
 * picks and checks the folder, listenOn creates the peer's endpoint, and connectTo and acceptFrom
 * give non-blocking descriptors for the poll loop. Setup failures throw std::runtime_error.
 * Per-connection failures return -1 so the loop can carry on.
 */
#include "tools/lumora-sim/Sockets.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace qlx::lumora {
namespace {

// Reads errno when called, so it must run before anything else can change errno; listenOn restores
// errno after close for this reason.
[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

bool addressOf(const std::string& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    // The path must leave room for the terminating NUL in sun_path, which the memcpy of size()+1
    // bytes copies.
    if (path.empty() || path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Reads the current flags first so that O_NONBLOCK is added to them rather than replacing them.
void makeNonBlocking(int fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

std::string openExchangeFolder(const std::string& folderOption)
{
    std::string folder = folderOption;
    if (folder.empty())
        folder = environment("QLX_EXCHANGE_DIR");
    if (folder.empty() && !environment("XDG_RUNTIME_DIR").empty())
        folder = environment("XDG_RUNTIME_DIR") + "/qlxstudio";
    if (folder.empty()) {
        const std::string tmp = environment("TMPDIR");
        folder = (tmp.empty() ? std::string("/tmp") : tmp) + "/qlxstudio-" + std::to_string(::geteuid());
    }
    // chmod sets exactly 0700 after a successful mkdir, because the umask may have removed bits
    // from the mode given to mkdir. An existing folder is accepted here and checked below.
    if (::mkdir(folder.c_str(), 0700) == 0)
        ::chmod(folder.c_str(), 0700);
    else if (errno != EEXIST)
        fail("cannot create the exchange folder " + folder);
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        fail("cannot read the exchange folder " + folder);
    // stat follows a symbolic link, so the checks apply to the directory the path leads to.
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0)
        throw std::runtime_error("the exchange folder " + folder
                                 + " must be a directory of yours that nobody else can reach (mode 0700)");
    return folder;
}

int listenOn(const std::string& path)
{
    sockaddr_un address;
    if (!addressOf(path, address))
        throw std::runtime_error("the endpoint path " + path + " is empty or too long for a socket");
    struct stat entry {};
    // An existing socket file is probed with a connect. An answer means a live listener; otherwise
    // the stale file is unlinked so bind can create it again.
    if (::lstat(path.c_str(), &entry) == 0) {
        const int probe = connectTo(path);
        if (probe >= 0) {
            ::close(probe);
            throw std::runtime_error("another program listens on " + path);
        }
        ::unlink(path.c_str());
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        fail("socket");
    // The umask of 077 during bind makes the new socket file user-only, and the previous umask is
    // put back at once.
    const mode_t previous = ::umask(077);
    const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::umask(previous);
    if (bound != 0 || ::listen(fd, 16) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        fail("cannot listen on " + path);
    }
    makeNonBlocking(fd);
    return fd;
}

int connectTo(const std::string& path)
{
    sockaddr_un address;
    if (!addressOf(path, address))
        return -1;
    // Non-blocking from the start: a listener whose backlog is full refuses
    // at once (EAGAIN) instead of stalling the whole loop.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Returns -1 when no connection is pending, since the listener is non-blocking.
int acceptFrom(int listener)
{
    const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    return fd;
}

} // namespace qlx::lumora
