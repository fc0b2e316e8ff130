/*
 * Runs the simulated peer as a single-threaded poll loop over a Unix-domain listener and a list of
 * connections, each tagged with a role. Work is driven in two ways. Timers in a time-ordered
 * multimap fire announcements and delayed parameter answers. Incoming lines are split in readFrom
 * and dispatched by serveLine: requests lead to answers on new Answer connections, and transfer
 * numbers lead to takeTransfer. Connections live in a std::list, so pointers held in announcer_
 * and in run's polled vector stay valid while new ones are appended. Closing only sets fd to -1,
 * and closed entries are erased at the top of each loop pass, before the poll arrays are rebuilt.
 * Fault modes from Options alter what is sent and when.
 */
#include "tools/lumora-sim/Peer.h"

#include "tools/lumora-sim/Messages.h"
#include "tools/lumora-sim/Sockets.h"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace qlx::lumora {
namespace {

// A bad line goes first on a connection of its own; the good one follows this
// much later, so that the workbench has met the bad one before.
constexpr std::chrono::milliseconds BadLineLead{50};
// Longest wait when nothing is scheduled, so that a stop is seen in time.
constexpr std::chrono::milliseconds IdleWait{500};

// Puts the separator only between elements, never after the last. For example, {"A=1","B=2"}
// joined with "\r\n" gives "A=1\r\nB=2", and an empty list gives "".
std::string joinLines(const std::vector<std::string>& lines, const std::string& separator)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i ? separator : std::string()) + lines[i];
    return text;
}

} // namespace

// Members are initialised in declaration order, so endpoint_ is ready before listenOn uses it.
// options_ is kept by reference, so the Options passed in must outlive the Peer.
Peer::Peer(const Options& options, const std::string& folder, std::ostream& out)
    : options_(options)
    , folder_(folder)
    , endpoint_(options.endpoint.empty() ? folder + "/lumora" : options.endpoint)
    , studioPath_(folder + "/studio")
    , out_(out)
    , inbox_(folder, options.keepFolder)
    , listener_(listenOn(endpoint_))
    , start_(Clock::now())
{
    // A zero delay makes the first announcement fire in the first runDueTimers call of run(), not
    // in the constructor.
    if (!options_.faults.silent)
        schedule(Clock::duration::zero(), [this] { announce(); });
}

Peer::~Peer()
{
    for (Connection& connection : connections_)
        if (connection.open())
            ::close(connection.fd);
    ::close(listener_);
    ::unlink(endpoint_.c_str());
}

// Timers with equal due times run in insertion order, because multimap::emplace places equal keys
// after existing ones.
void Peer::schedule(Clock::duration after, std::function<void()> action)
{
    timers_.emplace(Clock::now() + after, std::move(action));
}

void Peer::runDueTimers()
{
    // The clock is read again on every pass, so an action that schedules with zero delay, such as
    // a late answer of 0 ms, runs in this same call.
    while (!timers_.empty() && timers_.begin()->first <= Clock::now()) {
        // The action is moved out and its entry erased before it runs. An action may schedule new
        // timers, announce reschedules itself for example, and must not find its own entry still
        // at the front.
        std::function<void()> action = std::move(timers_.begin()->second);
        timers_.erase(timers_.begin());
        action();
    }
}

// Returns nullptr when the connect fails. Otherwise the new connection is appended to the list,
// and its address stays valid until run erases it after it is closed.
Peer::Connection* Peer::connect(const std::string& path, Connection::Role role)
{
    const int fd = connectTo(path);
    if (fd < 0)
        return nullptr;
    Connection& connection = connections_.emplace_back();
    connection.fd = fd;
    connection.role = role;
    return &connection;
}

// A connection that carries only these bytes and closes itself once they are written. Anything
// send cannot take at once is finished later by run when POLLOUT arrives. A failed connect drops
// the bytes without a message.
void Peer::oneShot(const std::string& path, std::string bytes)
{
    if (Connection* connection = connect(path, Connection::Role::OneShot)) {
        connection->out = std::move(bytes);
        connection->closeWhenWritten = true;
        writeTo(*connection);
    }
}

// Each enabled bad-line fault gets its own one-shot connection, so all three can go out before one
// good line. The return value tells the caller to delay the good line by BadLineLead.
// badLineCount_ numbers the garbage lines across the whole run.
bool Peer::badLinesTo(const std::string& path, LineContext context, const std::string& goodLine)
{
    const Faults& faults = options_.faults;
    if (faults.garbage)
        oneShot(path, garbageLine(context, badLineCount_++, endpoint_));
    if (faults.overlongLine)
        oneShot(path, overlongLine(context, endpoint_));
    if (faults.disconnect)
        oneShot(path, halfOf(goodLine));
    return faults.garbage || faults.overlongLine || faults.disconnect;
}

void Peer::announce()
{
    const Faults& faults = options_.faults;
    // The stop is checked only when an announcement is due. With a 500 ms interval and
    // stop-announcing=1.2, announcements go out at 0, 500 and 1000 ms, and at 1500 ms the message
    // is printed and nothing more is scheduled.
    if (faults.stopAnnouncing && Clock::now() - start_ >= *faults.stopAnnouncing) {
        out_ << "announcements stopped" << std::endl;
        return;
    }
    // Rescheduling before sending keeps the interval steady even when the send is itself delayed
    // by BadLineLead.
    schedule(options_.interval, [this] { announce(); });
    const std::string line = announceLine(endpoint_);
    const auto send = [this, line] {
        if (options_.reconnect) {
            oneShot(studioPath_, line);
            return;
        }
        // The shared announcer connection is made again after close has cleared announcer_. When
        // the connect fails, this tick sends nothing and the next tick tries again.
        if (!announcer_)
            announcer_ = connect(studioPath_, Connection::Role::Announcer);
        if (announcer_) {
            announcer_->out += line;
            writeTo(*announcer_);
        }
    };
    if (badLinesTo(studioPath_, LineContext::Announcement, line))
        schedule(BadLineLead, send);
    else
        send();
}

void Peer::answerParameters(const std::string& receiverPath)
{
    // The wrong-data-id fault sends the identifier plus one.
    const std::int64_t identifier = options_.faults.wrongDataId ? DataIdentifier + 1 : DataIdentifier;
    const std::string line = copyDataLine(endpoint_, identifier, joinLines(options_.parameters, options_.lineEnd));
    // receiverPath and line are captured by value because the lambda may run from a timer after
    // the request that caused it is gone. Each answer uses a fresh Answer connection, and the
    // workbench's reply on it is handled in serveLine.
    const auto send = [this, receiverPath, line] {
        Connection* connection = connect(receiverPath, Connection::Role::Answer);
        if (!connection) {
            out_ << "answer to " << receiverPath << ": not delivered" << std::endl;
            return;
        }
        connection->receiverPath = receiverPath;
        connection->out = line;
        writeTo(*connection);
    };
    if (badLinesTo(receiverPath, LineContext::ParameterAnswer, line))
        schedule(BadLineLead, send);
    else
        send();
}

// The order of the checks decides the reply. An unreadable file gets result 0. Otherwise the file
// is printed and copied first. Then hang-transfer sends nothing, the bad-line faults send a bad
// line, refuse-transfer sends 0, and only the last case confirms with DataIdentifier and deletes
// the file. The reply is only appended to out; readFrom writes it after the current batch of
// lines.
void Peer::takeTransfer(Connection& connection, std::int64_t number)
{
    const Faults& faults = options_.faults;
    std::string error;
    const std::optional<std::string> content = inbox_.read(number, error);
    if (!content) {
        out_ << "transfer " << number << ": cannot read " << inbox_.pathOf(number) << ": " << error << std::endl;
        connection.out += resultLine(0);
        return;
    }
    TransferInbox::print(out_, number, *content);
    if (!inbox_.keep(number, *content))
        out_ << "transfer " << number << ": cannot keep a copy" << std::endl;
    if (faults.hangTransfer) {
        // holding makes serveLine ignore every later line on this connection, so the transfer is
        // never answered.
        connection.holding = true;
        out_ << "holding transfer " << number << std::endl;
        return;
    }
    const std::string taken = resultLine(DataIdentifier);
    if (faults.garbage || faults.overlongLine || faults.disconnect) {
        // Unlike badLinesTo, only one bad answer is sent here, with garbage first, then
        // overlong-line, then disconnect. The connection is closed once it is written, so
        // refuse-transfer is not reached and the file stays.
        if (faults.garbage)
            connection.out += garbageLine(LineContext::TransferAnswer, badLineCount_++, endpoint_);
        else if (faults.overlongLine)
            connection.out += overlongLine(LineContext::TransferAnswer, endpoint_);
        else
            connection.out += halfOf(taken);
        connection.closeWhenWritten = true;
        out_ << "bad answer to transfer " << number << std::endl;
        return;
    }
    if (faults.refuseTransfer) {
        connection.out += resultLine(0);
        out_ << "refused transfer " << number << std::endl;
        return;
    }
    connection.out += taken;
    inbox_.remove(number);
    out_ << "took transfer " << number << std::endl;
}

void Peer::serveLine(Connection& connection, const std::string& line)
{
    switch (connection.role) {
    // Incoming connections are the ones accepted on our endpoint. A parameter request is answered
    // on a new connection to the request's receiver path, not on this one.
    case Connection::Role::Incoming: {
        if (connection.holding)
            return;
        const std::optional<Request> request = readRequest(line);
        if (!request) {
            out_ << "dropped a connection: a line that is no request" << std::endl;
            close(connection);
            return;
        }
        if (request->kind == Request::Kind::Transfer) {
            takeTransfer(connection, request->transferNumber);
            return;
        }
        out_ << "request from " << request->receiverPath << std::endl;
        // With no-answer the request is still logged, so the output shows it arrived.
        if (options_.faults.noAnswer)
            return;
        const std::string receiver = request->receiverPath;
        // Without late-answer the delay is 0, so the answer goes out on the next pass of run's
        // loop.
        schedule(options_.faults.lateAnswer.value_or(Millis(0)), [this, receiver] { answerParameters(receiver); });
        return;
    }
    case Connection::Role::Answer: {
        const std::optional<std::int64_t> result = readResult(line);
        out_ << "answer to " << connection.receiverPath << ": "
             << (result ? "result " + std::to_string(*result) : std::string("a line that is no result"))
             << std::endl;
        // receiverPath is cleared first so that close does not also report "closed without a
        // result".
        connection.receiverPath.clear();
        close(connection);
        return;
    }
    case Connection::Role::Announcer:
    case Connection::Role::OneShot:
        return; // the workbench sends nothing there
    }
}

void Peer::acceptAll()
{
    // The listener is non-blocking, so acceptFrom returns -1 once no connection is pending, which
    // ends the drain. New entries keep the default Incoming role.
    for (int fd; (fd = acceptFrom(listener_)) >= 0;) {
        Connection& connection = connections_.emplace_back();
        connection.fd = fd;
    }
}

void Peer::readFrom(Connection& connection)
{
    char buffer[65536];
    for (;;) {
        // The loop keeps reading until recv reports EAGAIN, so everything already queued is
        // handled before returning to poll.
        const ssize_t count = ::recv(connection.fd, buffer, sizeof buffer, 0);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        // Zero means the other side closed. Any other error also closes the connection.
        if (count <= 0) {
            close(connection);
            return;
        }
        connection.in.append(buffer, std::size_t(count));
        std::size_t end;
        // open() is checked on each pass because serveLine can close the connection, for example
        // on a line that is no request. Lines are split on '\n' alone, so a preceding '\r' stays
        // in the line passed on.
        while (connection.open() && (end = connection.in.find('\n')) != std::string::npos) {
            const std::string line = connection.in.substr(0, end);
            connection.in.erase(0, end + 1);
            if (line.size() > MaxLineBytes) {
                close(connection);
                return;
            }
            serveLine(connection, line);
        }
        if (!connection.open())
            return;
        // This catches a partial line that has already outgrown the limit, so the buffer cannot
        // grow without bound while waiting for '\n'.
        if (connection.in.size() > MaxLineBytes) {
            out_ << "dropped a connection: a line over 1 MiB" << std::endl;
            close(connection);
            return;
        }
        // Replies that serveLine appended, such as a transfer result, are flushed after each chunk
        // rather than waiting for POLLOUT.
        writeTo(connection);
    }
}

void Peer::writeTo(Connection& connection)
{
    while (connection.open() && !connection.out.empty()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error rather than a SIGPIPE,
        // and any error other than EINTR or EAGAIN closes the connection.
        const ssize_t written = ::send(connection.fd, connection.out.data(), connection.out.size(), MSG_NOSIGNAL);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                close(connection);
            // On EAGAIN the unsent bytes stay in out, which makes run poll for POLLOUT until they
            // are gone.
            return;
        }
        connection.out.erase(0, std::size_t(written));
    }
    if (connection.open() && connection.out.empty() && connection.closeWhenWritten)
        close(connection);
}

// Safe to call twice. The entry stays in connections_ until the next loop pass erases it, so
// references held by callers stay valid. Clearing announcer_ ensures it never points at an erased
// entry.
void Peer::close(Connection& connection)
{
    if (!connection.open())
        return;
    ::close(connection.fd);
    connection.fd = -1;
    if (&connection == announcer_)
        announcer_ = nullptr;
    if (connection.role == Connection::Role::Answer && !connection.receiverPath.empty())
        out_ << "answer to " << connection.receiverPath << ": closed without a result" << std::endl;
}

void Peer::run(const volatile std::sig_atomic_t& stop, const sigset_t* waitMask)
{
    std::vector<pollfd> polls;
    std::vector<Connection*> polled;
    while (!stop) {
        runDueTimers();
        // Closed entries are erased here, before the poll arrays are built, so no pointer in
        // polled refers to a removed connection.
        connections_.remove_if([](const Connection& connection) { return !connection.open(); });

        // Slot 0 is always the listener, and polled[0] is nullptr to keep both vectors
        // index-aligned.
        polls.assign(1, pollfd{listener_, POLLIN, 0});
        polled.assign(1, nullptr);
        for (Connection& connection : connections_) {
            // POLLOUT is asked for only while bytes are pending. Otherwise poll would report every
            // connection as writable and the loop would spin.
            const short events = short(POLLIN | (connection.out.empty() ? 0 : POLLOUT));
            polls.push_back(pollfd{connection.fd, events, 0});
            polled.push_back(&connection);
        }
        Clock::duration wait = IdleWait;
        if (!timers_.empty())
            wait = std::max(Clock::duration::zero(), std::min(wait, timers_.begin()->first - Clock::now()));
        const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
        const timespec timeout{time_t(nanoseconds / 1000000000), long(nanoseconds % 1000000000)};
        // ppoll installs waitMask only while it waits, so signals interrupt the wait rather than
        // the handling code. On error the revents fields are not used.
        if (::ppoll(polls.data(), polls.size(), &timeout, waitMask) < 0)
            continue; // a signal: the loop looks at stop

        if (polls[0].revents & POLLIN)
            acceptAll();
        // Only connections present when polls was built are visited. Ones connected during this
        // pass are first polled on the next pass.
        for (std::size_t i = 1; i < polls.size(); ++i) {
            Connection& connection = *polled[i];
            if (polls[i].revents & POLLOUT)
                writeTo(connection);
            // A write may have closed the connection, hence the open() check. POLLHUP and POLLERR
            // are routed to readFrom, whose recv result then closes the connection.
            if (connection.open() && (polls[i].revents & (POLLIN | POLLHUP | POLLERR)))
                readFrom(connection);
        }
    }
}

} // namespace qlx::lumora
