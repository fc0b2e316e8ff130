/*
 * Tests the exchange endpoint on a local socket: a line framer with a per-line byte limit, a
 * parser that takes only strict UTF-8 JSON objects as messages, and an endpoint that reads lines
 * from each connection and emits MessageReceived. A connection is closed when it breaks these
 * rules, stays idle too long, or is the one idle longest when a new peer exceeds the connection
 * limit. FramingTest listens in a private folder with a handler that records each message and then
 * either drops the connection or answers with the message's "n" value. A client can therefore tell
 * from the reply, or from its socket closing, that its writes were handled. Further tests check
 * the socket file's mode, its removal with the endpoint, and the replacement of a stale socket.
 */
#include "studio/exchange/ExchangeConnection.h"
#include "studio/exchange/ExchangeEndpoint.h"

#include "tests/studio/exchange/ExchangeTestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace qlx::studio::test {
namespace {

TEST(LineFramer, SplitsLinesAcrossPiecesAndRefusesOverlongOnes)
{
    // The cases probe the framer's own limit at Max and Max + 1 bytes, with and without a line
    // feed, so the limit counts the bytes before the LF, and an unfinished line is refused as soon
    // as it grows past Max.
    constexpr qsizetype Max = TLineFramer::MaxLineBytes;
    const struct {
        const char* name;
        QList<QByteArray> pieces;
        QList<QByteArray> lines;
        bool accepted;
    } cases[] = {
        {"two lines in one piece", {"a\nb\n"}, {"a", "b"}, true},
        {"a line in three pieces", {"a", "b", "c\nd"}, {"abc"}, true},
        {"empty lines", {"\n\n"}, {"", ""}, true},
        {"CR stays with the line", {"a\r\n"}, {"a\r"}, true},
        {"exactly the limit", {QByteArray(Max, 'x') + '\n'}, {QByteArray(Max, 'x')}, true},
        {"exactly the limit, unfinished", {QByteArray(Max, 'x')}, {}, true},
        {"one byte over", {QByteArray(Max + 1, 'x') + '\n'}, {}, false},
        {"one byte over, unfinished", {QByteArray(Max, 'x'), "x"}, {}, false},
        {"over the limit after a good line", {"ok\n" + QByteArray(Max + 1, 'x')}, {}, false},
        {"the limit per line, not per piece", {"a\n" + QByteArray(Max, 'x') + "\nb"}, {"a", QByteArray(Max, 'x')}, true},
    };
    // Each case uses a fresh framer, and the complete lines are drained after every append, as a
    // socket reader would do.
    for (const auto& c : cases) {
        TLineFramer framer;
        QList<QByteArray> lines;
        bool accepted = true;
        for (const QByteArray& piece : c.pieces) {
            accepted = framer.Append(piece);
            // After a refusal the remaining pieces are not fed, and the lines are not compared,
            // because a refused case expects none.
            if (!accepted)
                break;
            // NextLine yields only finished lines, without their LF; the CR case shows that a CR
            // before the LF stays in the line.
            while (const std::optional<QByteArray> line = framer.NextLine())
                lines += *line;
        }
        EXPECT_EQ(accepted, c.accepted) << c.name;
        if (c.accepted) {
            EXPECT_EQ(lines, c.lines) << c.name;
        }
    }
}

TEST(MessageLine, OnlyStrictUtf8JsonObjectsAreMessages)
{
    const struct {
        const char* name;
        QByteArray line;
        bool message;
    } cases[] = {
        {"an object", R"({"a":"x"})", true},
        {"blanks around", " \t{\"a\":1}\r", true},
        {"an escaped NUL", R"({"a":"x\u0000y"})", true},
        {"a surrogate pair", R"({"a":"\ud83c\udf4e"})", true},
        {"a raw character beyond the BMP", "{\"a\":\"\xF0\x9F\x8D\x8E\"}", true},
        {"U+FEFF inside a string", "{\"a\":\"\xEF\xBB\xBF\"}", true},
        {"escaped quote and backslash", R"({"a":"\"\\","b":1})", true},
        {"a raw NUL in a string", QByteArray("{\"a\":\"x\0y\"}", 11), false},
        {"a raw NUL after the object", QByteArray("{\"a\":1}\0", 8), false},
        {"a byte order mark before", "\xEF\xBB\xBF{\"a\":1}", false},
        {"a lone high surrogate", R"({"a":"\ud800"})", false},
        {"a high surrogate before a letter", R"({"a":"\uD800\u0041"})", false},
        {"a lone low surrogate", R"({"a":"\udc00x"})", false},
        {"a pair the wrong way round", R"({"a":"\udf4e\ud83c"})", false},
        {"a surrogate in UTF-8 bytes", "{\"a\":\"\xED\xA0\x80\"}", false},
        {"an overlong slash", "{\"a\":\"\xC0\xAF\"}", false},
        {"beyond U+10FFFF", "{\"a\":\"\xF4\x90\x80\x80\"}", false},
        {"a cut sequence", "{\"a\":\"\xE2\x82\"}", false},
        {"a raw tab in a string", "{\"a\":\"\t\"}", false},
        {"a raw line feed in a string", "{\"a\":\"\n\"}", false},
        {"a string never closed", R"({"a":"x)", false},
        {"an array", "[1]", false},
    };
    // The table shows that blanks around the object are accepted, so a CR left by the framer is
    // harmless, while raw control bytes in strings, a BOM, unpaired or reversed surrogates,
    // overlong, cut or out-of-range UTF-8, and non-objects are refused.
    for (const auto& c : cases)
        EXPECT_EQ(ParseMessageLine(c.line).has_value(), c.message) << c.name;
}

// An endpoint that records every message and drops connections on request.
class FramingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Listen must succeed before any client connects; the handler below serves every
        // connection of this endpoint.
        ASSERT_TRUE(endpoint.Listen(path));
        QObject::connect(&endpoint, &TExchangeEndpoint::MessageReceived,
                         [this](TExchangeConnection* connection, const QJsonObject& message) {
                             received += message;
                             // A "drop" key makes the handler close that connection, which lets a
                             // case check that later messages on it are never handled.
                             if (message.contains(QStringLiteral("drop")))
                                 connection->Drop();
                             else
                                 connection->Send(CallResultLineFor(message));
                         });
    }

    static QByteArray CallResultLineFor(const QJsonObject& message)
    {
        // For example, {"n":8580} gives {"result":8580} followed by a line feed; a missing "n"
        // gives 0, because toInt defaults to 0.
        return "{\"result\":" + QByteArray::number(message.value(QStringLiteral("n")).toInt()) + "}\n";
    }

    // Writes the pieces one after another, each read by the endpoint on its
    // own, and waits until the endpoint has handled all of them: it has
    // closed the connection (nothing after that is handled), or it has
    // answered a last message written after them (each connection is handled
    // in order). That last message is not kept in received.
    bool writeAndSettle(QLocalSocket& client, const QList<QByteArray>& pieces)
    {
        for (const QByteArray& piece : pieces) {
            client.write(piece);
            client.flush();
            // Processing events after each piece lets the endpoint read it before the next one
            // arrives, so a split line really reaches it in pieces.
            QCoreApplication::processEvents();
        }
        // The probe message with n = -1 is answered only after everything before it on this
        // connection, so its answer marks the case as handled.
        client.write("{\"n\":-1}\n"); // every case that stays open has ended its last line
        client.flush();
        const bool settled = QTest::qWaitFor(
            [&] {
                while (client.canReadLine())
                    if (client.readLine() == "{\"result\":-1}\n")
                        return true;
                // A closed socket also settles the case, since nothing written after the close is
                // handled.
                return client.state() != QLocalSocket::ConnectedState;
            },
            5000);
        // The probe is removed only if it was recorded last; on a dropped connection it is never
        // recorded, and the real messages stay.
        if (!received.isEmpty() && received.last().value(QStringLiteral("n")).toInt() == -1)
            received.removeLast();
        return settled;
    }

    PrivateExchangeFolder folder;
    QString path = folder.path() + QStringLiteral("/endpoint");
    TExchangeEndpoint endpoint;
    QList<QJsonObject> received;
};

// Builds an object of exactly size bytes by filling the empty "pad" string with x; the bare object
// is 16 bytes, so size must be at least 16.
QByteArray objectOfSize(qsizetype size)
{
    QByteArray line = "{\"n\":1,\"pad\":\"\"}";
    line.insert(line.size() - 2, QByteArray(size - line.size(), 'x'));
    return line;
}

TEST_F(FramingTest, LinesAreObjectsUpToOneMebibyte)
{
    struct Case {
        const char* name;
        QList<QByteArray> pieces;
        qsizetype messages;
        bool stillOpen;
    };
    // The "exactly" line must be accepted and the "over" line, one byte longer, refused, which
    // pins the limit to the line without its line feed.
    const QByteArray exactly = objectOfSize(TExchangeConnection::MaxLineBytes);
    const QByteArray over = objectOfSize(TExchangeConnection::MaxLineBytes + 1);
    // The cases show that any line that is not a message, including an empty one, closes the
    // connection, so even a valid message after it goes unhandled.
    const Case cases[] = {
        {"two objects in one write", {"{\"n\":1}\n{\"n\":2}\n"}, 2, true},
        {"one object in pieces", {"{\"n\"", ":3", "}", "\n"}, 1, true},
        {"CR LF line end", {"{\"n\":4}\r\n"}, 1, true},
        {"a line of exactly 1 MiB", {exactly + '\n'}, 1, true},
        {"a line of 1 MiB and one byte", {over + '\n'}, 0, false},
        {"a line over 1 MiB that never ends", {over}, 0, false},
        {"an array", {"[1,2]\n{\"n\":5}\n"}, 0, false},
        {"no JSON", {"hello\n{\"n\":5}\n"}, 0, false},
        {"an empty line", {"\n{\"n\":5}\n"}, 0, false},
        {"invalid UTF-8", {"{\"n\":\"\xff\"}\n"}, 0, false},
        {"a raw NUL in a string", {QByteArray("{\"n\":\"a\0b\"}\n", 12)}, 0, false},
        {"a byte order mark", {"\xEF\xBB\xBF{\"n\":5}\n"}, 0, false},
        {"a lone surrogate", {"{\"n\":\"\\ud800\"}\n"}, 0, false},
        {"a message after one the receiver refused", {"{\"n\":6,\"drop\":1}\n{\"n\":7}\n"}, 1, false},
    };
    // Each case opens its own connection to the same endpoint, and received is cleared first so
    // the counts are per case.
    for (const Case& c : cases) {
        received.clear();
        QLocalSocket client;
        client.connectToServer(path);
        ASSERT_TRUE(client.waitForConnected(2000)) << c.name;
        ASSERT_TRUE(writeAndSettle(client, c.pieces)) << c.name;
        EXPECT_EQ(received.size(), c.messages) << c.name;
        EXPECT_EQ(client.state() == QLocalSocket::ConnectedState, c.stillOpen) << c.name;
    }
}

TEST_F(FramingTest, AnswersGoBackOnTheSameConnection)
{
    QLocalSocket client;
    client.connectToServer(path);
    ASSERT_TRUE(client.waitForConnected(2000));
    client.write("{\"n\":8580}\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.canReadLine(); }, 5000));
    // The answer arrives on the connection that sent the message, carrying its "n".
    EXPECT_EQ(client.readLine(), QByteArray("{\"result\":8580}\n"));
}

TEST_F(FramingTest, ANewConnectionBeyondTheLimitClosesTheOneIdleLongest)
{
    std::vector<std::unique_ptr<QLocalSocket>> clients;
    // This test indexes clients[2], so it needs MaxConnections to be at least three.
    for (int i = 0; i < TExchangeEndpoint::MaxConnections; ++i) {
        clients.push_back(std::make_unique<QLocalSocket>());
        clients.back()->connectToServer(path);
        ASSERT_TRUE(clients.back()->waitForConnected(2000));
    }
    // A client can count as connected before the endpoint has accepted it, so the test waits for
    // the endpoint's own count.
    ASSERT_TRUE(QTest::qWaitFor([&] { return endpoint.OpenConnections() == TExchangeEndpoint::MaxConnections; }, 5000));
    // The first one speaks, so the second is now the one idle longest.
    clients[0]->write("{\"n\":1}\n");
    // The test waits for the answer so that the endpoint has seen this activity before the extra
    // peer arrives.
    ASSERT_TRUE(QTest::qWaitFor([&] { return clients[0]->canReadLine(); }, 5000));

    QLocalSocket late;
    late.connectToServer(path);
    ASSERT_TRUE(late.waitForConnected(2000));
    late.write("{\"n\":9}\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return late.canReadLine(); }, 5000)) << "the new peer is served";
    // The second client, now idle longest, is closed while the busy first one and the third stay
    // open, and the count stays at the limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return clients[1]->state() != QLocalSocket::ConnectedState; }, 5000));
    EXPECT_EQ(clients[0]->state(), QLocalSocket::ConnectedState);
    EXPECT_EQ(clients[2]->state(), QLocalSocket::ConnectedState);
    EXPECT_EQ(endpoint.OpenConnections(), TExchangeEndpoint::MaxConnections);
}

TEST(ExchangeEndpoint, AConnectionThatCompletesNoMessageWithinTheIdleLimitIsClosed)
{
    using namespace std::chrono_literals;
    PrivateExchangeFolder folder;
    const QString path = folder.path() + QStringLiteral("/endpoint");
    TExchangeEndpoint endpoint;
    // The limit is 400 ms against a tick of 100 ms, so a silent peer is closed after about four
    // ticks.
    endpoint.SetIdleLimit(400ms);
    ASSERT_TRUE(endpoint.Listen(path));
    QObject::connect(&endpoint, &TExchangeEndpoint::MessageReceived,
                     [](TExchangeConnection* connection, const QJsonObject&) { connection->Send("{\"result\":0}\n"); });
    const struct {
        const char* name;
        QByteArray everyTick; // written every 100 ms
        bool stillOpen;
    } cases[] = {
        {"silent", "", false},
        {"one byte at a time, never a whole line", "x", false},
        {"a message now and then", "{\"a\":1}\n", true},
    };
    std::vector<std::unique_ptr<QLocalSocket>> clients;
    std::vector<int> answers(std::size(cases), 0);
    for (const auto& c : cases) {
        clients.push_back(std::make_unique<QLocalSocket>());
        clients.back()->connectToServer(path);
        ASSERT_TRUE(clients.back()->waitForConnected(2000)) << c.name;
    }
    const auto open = [&](std::size_t i) { return clients[i]->state() == QLocalSocket::ConnectedState; };
    QTimer ticks;
    // Each tick first counts the answers received, then writes that case's bytes only to
    // connections that are still open.
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        for (std::size_t i = 0; i < clients.size(); ++i) {
            while (clients[i]->canReadLine()) {
                clients[i]->readLine();
                ++answers[i];
            }
            if (open(i) && !cases[i].everyTick.isEmpty()) {
                clients[i]->write(cases[i].everyTick);
                clients[i]->flush();
            }
        }
    });
    ticks.start(100);
    // The connections without a whole message are closed at the limit; the
    // one with messages is still answered at three times the limit.
    const auto all = [&](auto AHolds) {
        for (std::size_t i = 0; i < clients.size(); ++i)
            if (!AHolds(i))
                return false;
        return true;
    };
    // The first wait ends once every case meant to close has closed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return all([&](std::size_t i) { return cases[i].stillOpen || !open(i); }); },
                                5000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return all([&](std::size_t i) { return !cases[i].stillOpen || answers[i] >= 12 || !open(i); }); }, 5000));
    for (std::size_t i = 0; i < clients.size(); ++i)
        EXPECT_EQ(open(i), cases[i].stillOpen) << cases[i].name;
}

TEST(ExchangeEndpoint, OnlyTheUserMayConnectAndTheSocketGoesWithTheEndpoint)
{
    PrivateExchangeFolder folder;
    const QString path = folder.path() + QStringLiteral("/endpoint");
    {
        TExchangeEndpoint endpoint;
        ASSERT_TRUE(endpoint.Listen(path));
        struct stat info {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0);
        EXPECT_TRUE(S_ISSOCK(info.st_mode));
        // No group or other permission bits, so only the owner can connect.
        EXPECT_EQ(info.st_mode & 077, 0u);
    }
    // The socket file disappears when the endpoint is destroyed.
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(ExchangeEndpoint, AStaleSocketIsReplacedButALiveEndpointIsNot)
{
    PrivateExchangeFolder folder;
    const QString path = folder.path() + QStringLiteral("/endpoint");
    // A socket file whose program died: bound, never listened on, left behind.
    const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    // The copy includes the terminating NUL, and the path must fit into sun_path.
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()) + 1);
    ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(stale);
    ASSERT_TRUE(QFileInfo::exists(path));

    TExchangeEndpoint first;
    EXPECT_TRUE(first.Listen(path));
    TExchangeEndpoint second;
    // A second Listen on a live path fails without taking the socket from the first endpoint, as
    // the client's connect then shows.
    EXPECT_FALSE(second.Listen(path));
    QLocalSocket client;
    client.connectToServer(path);
    EXPECT_TRUE(client.waitForConnected(2000)) << "the first endpoint still listens";
}

} // namespace
} // namespace qlx::studio::test
