#pragma once
// The stand-in's side of the exchange: its endpoint, the announcements, the
// parameter answers and the result transfers, with the fault modes, in one
// poll loop.

#include "tools/lumora-sim/Messages.h"
#include "tools/lumora-sim/Options.h"
#include "tools/lumora-sim/TransferInbox.h"

#include <chrono>
#include <csignal>
#include <functional>
#include <list>
#include <map>
#include <ostream>
#include <string>

namespace qlx::lumora {

class Peer {
public:
    // Listens on the endpoint at once; throws std::runtime_error when it cannot.
    Peer(const Options& options, const std::string& folder, std::ostream& out);
    // Closes every connection and removes the endpoint.
    ~Peer();
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    const std::string& endpoint() const { return endpoint_; }
    // Serves until stop is set; signals are only let in while waiting.
    void run(const volatile std::sig_atomic_t& stop, const sigset_t* waitMask);

private:
    using Clock = std::chrono::steady_clock;

    struct Connection {
        enum class Role { Incoming, Announcer, Answer, OneShot };
        int fd = -1;
        Role role = Role::Incoming;
        std::string in;
        std::string out;
        bool closeWhenWritten = false;
        bool holding = false;     // a transfer left unanswered
        std::string receiverPath; // Answer
        bool open() const { return fd >= 0; }
    };

    void schedule(Clock::duration after, std::function<void()> action);
    void runDueTimers();
    Connection* connect(const std::string& path, Connection::Role role);
    void oneShot(const std::string& path, std::string bytes);
    bool badLinesTo(const std::string& path, LineContext context, const std::string& goodLine);

    void announce();
    void answerParameters(const std::string& receiverPath);
    void takeTransfer(Connection& connection, std::int64_t number);

    void acceptAll();
    void readFrom(Connection& connection);
    void serveLine(Connection& connection, const std::string& line);
    void writeTo(Connection& connection);
    void close(Connection& connection);

    const Options& options_;
    std::string folder_;
    std::string endpoint_;
    std::string studioPath_;
    std::ostream& out_;
    TransferInbox inbox_;
    int listener_ = -1;
    Clock::time_point start_;
    std::multimap<Clock::time_point, std::function<void()>> timers_;
    std::list<Connection> connections_;
    Connection* announcer_ = nullptr;
    unsigned badLineCount_ = 0;
};

} // namespace qlx::lumora
