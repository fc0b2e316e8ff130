#include "studio/exchange/ExchangeConnection.h"
#include "studio/exchange/ExchangeEndpoint.h"

#include "tests/studio/exchange/ExchangeTestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace qlx::studio::test {
namespace {

TEST(LineFramer, SplitsLinesAcrossPiecesAndRefusesOverlongOnes)
{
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
    for (const auto& c : cases) {
        TLineFramer framer;
        QList<QByteArray> lines;
        bool accepted = true;
        for (const QByteArray& piece : c.pieces) {
            accepted = framer.Append(piece);
            if (!accepted)
                break;
            while (const std::optional<QByteArray> line = framer.NextLine())
                lines += *line;
        }
        EXPECT_EQ(accepted, c.accepted) << c.name;
        if (c.accepted) {
            EXPECT_EQ(lines, c.lines) << c.name;
        }
    }
}

// An endpoint that records every message and drops connections on request.
class FramingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(endpoint.Listen(path));
        QObject::connect(&endpoint, &TExchangeEndpoint::MessageReceived,
                         [this](TExchangeConnection* connection, const QJsonObject& message) {
                             received += message;
                             if (message.contains(QStringLiteral("drop")))
                                 connection->Drop();
                             else
                                 connection->Send(CallResultLineFor(message));
                         });
    }

    static QByteArray CallResultLineFor(const QJsonObject& message)
    {
        return "{\"result\":" + QByteArray::number(message.value(QStringLiteral("n")).toInt()) + "}\n";
    }

    // Writes the pieces one after another and waits until the endpoint has
    // either closed the connection or answered the last message.
    bool writeAndSettle(QLocalSocket& client, const QList<QByteArray>& pieces, qsizetype expectedMessages)
    {
        for (const QByteArray& piece : pieces) {
            client.write(piece);
            client.flush();
            QTest::qWait(1);
        }
        return QTest::qWaitFor(
            [&] { return client.state() != QLocalSocket::ConnectedState || received.size() >= expectedMessages; },
            5000);
    }

    PrivateExchangeFolder folder;
    QString path = folder.path() + QStringLiteral("/endpoint");
    TExchangeEndpoint endpoint;
    QList<QJsonObject> received;
};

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
    const QByteArray exactly = objectOfSize(TExchangeConnection::MaxLineBytes);
    const QByteArray over = objectOfSize(TExchangeConnection::MaxLineBytes + 1);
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
        {"a message after one the receiver refused", {"{\"n\":6,\"drop\":1}\n{\"n\":7}\n"}, 1, false},
    };
    for (const Case& c : cases) {
        received.clear();
        QLocalSocket client;
        client.connectToServer(path);
        ASSERT_TRUE(client.waitForConnected(2000)) << c.name;
        ASSERT_TRUE(writeAndSettle(client, c.pieces, c.messages)) << c.name;
        // Whatever else was coming has had its chance too.
        QTest::qWait(20);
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
    EXPECT_EQ(client.readLine(), QByteArray("{\"result\":8580}\n"));
}

TEST_F(FramingTest, ConnectionsBeyondTheLimitAreClosedAtOnce)
{
    std::vector<std::unique_ptr<QLocalSocket>> clients;
    for (int i = 0; i < TExchangeEndpoint::MaxConnections + 1; ++i) {
        clients.push_back(std::make_unique<QLocalSocket>());
        clients.back()->connectToServer(path);
        ASSERT_TRUE(clients.back()->waitForConnected(2000));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return clients.back()->state() != QLocalSocket::ConnectedState; }, 5000));
    EXPECT_EQ(clients.front()->state(), QLocalSocket::ConnectedState);
    // One closes; a new one is served again.
    clients.front()->disconnectFromServer();
    QTest::qWait(50);
    QLocalSocket late;
    late.connectToServer(path);
    ASSERT_TRUE(late.waitForConnected(2000));
    late.write("{\"n\":9}\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return late.canReadLine(); }, 5000));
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
        EXPECT_EQ(info.st_mode & 077, 0u);
    }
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
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()) + 1);
    ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(stale);
    ASSERT_TRUE(QFileInfo::exists(path));

    TExchangeEndpoint first;
    EXPECT_TRUE(first.Listen(path));
    TExchangeEndpoint second;
    EXPECT_FALSE(second.Listen(path));
    QLocalSocket client;
    client.connectToServer(path);
    EXPECT_TRUE(client.waitForConnected(2000)) << "the first endpoint still listens";
}

} // namespace
} // namespace qlx::studio::test
