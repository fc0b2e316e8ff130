#pragma once
// Unix-domain stream sockets and the exchange folder, as the stand-in sees
// them (POSIX only).

#include <string>

namespace qlx::lumora {

// --folder, else $QLX_EXCHANGE_DIR, else $XDG_RUNTIME_DIR/qlxstudio, else
// <TMPDIR or /tmp>/qlxstudio-<uid>; created with mode 0700 when missing.
// Throws std::runtime_error for a folder that others can reach or that is
// not the user's own.
std::string openExchangeFolder(const std::string& folderOption);

// Listens on path, readable and writable by the user only. A socket file
// nobody listens on any more is replaced; throws std::runtime_error when
// somebody does, or when the socket cannot be made.
int listenOn(const std::string& path);

// A non-blocking connection to path, or -1.
int connectTo(const std::string& path);

// A non-blocking accepted connection, or -1.
int acceptFrom(int listener);

} // namespace qlx::lumora
