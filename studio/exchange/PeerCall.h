#pragma once
// Sending a message to a peer's endpoint and waiting for its answer on the
// same connection, the twin of a sent window message. While it waits, the
// program's sockets and timers keep running but no user input is handled.

#include "studio/exchange/ExchangeMessages.h"

#include <chrono>

namespace qlx::studio {

// None when the endpoint cannot be reached, the connection closes first, the
// answer is not a result, or ATimeout passes.
std::optional<TCallResult> CallPeer(const QString& APeerPath, const QByteArray& ALine,
                                    std::chrono::milliseconds ATimeout);

} // namespace qlx::studio
