// The workbench's side of the exchange against lumora-sim over real sockets.

#include "studio/exchange/ExchangeEndpoint.h"
#include "studio/exchange/StudioEndpoint.h"
#include "studio/exchange/UDataTransferLumora.h"

#include "tests/studio/exchange/ExchangeTestSupport.h"
#include "tests/tools/lumora-sim/LumoraSimProcess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace qlx::studio::test {
namespace {

using namespace std::chrono_literals;
using qlx::test::LumoraSimProcess;

// The three parameter lines the sim is started with in several tests. GetLumoraParameters must
// return them unchanged and in this order.
const QStringList Parameters{QStringLiteral("OBJTIMDEVDET_D__W_CONFIG_NAME=Apple"),
                             QStringLiteral("OBJDET_O_CODE=D17"), QStringLiteral("OBJTIMDET_T_CODE=08:15")};

// An unopenable file yields the marker "<missing>" rather than empty bytes. An absent file then
// fails a comparison visibly instead of matching an expected empty content.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Each test gets its own private exchange folder and one sim process. sim is declared after
// folder, so it is destroyed first.
class ExchangeWithLumoraSim : public ::testing::Test {
protected:
    // EXPECT records the failure together with the sim's error text. The returned flag lets the
    // caller ASSERT and stop.
    bool startSim(const QStringList& arguments)
    {
        const bool started = sim.start(folder.path(), arguments);
        EXPECT_TRUE(started) << sim.error().toStdString();
        return started;
    }

    // Both timeouts get the same value. The 400 ms default keeps the cases that are meant to fail
    // short, and callers pass 5 s where success is expected.
    TDataTransferLumora transfer(std::chrono::milliseconds timeout = 400ms) const
    {
        TDataTransferLumora transfer(sim.endpoint(), folder.path());
        transfer.SetParameterTimeout(timeout);
        transfer.SetTransferTimeout(timeout);
        return transfer;
    }

    PrivateExchangeFolder folder;
    LumoraSimProcess sim;
};

// Announcements, with the fault modes that strike the workbench's endpoint.
TEST_F(ExchangeWithLumoraSim, AnnouncementsReachTheWorkbenchWhateverComesWithThem)
{
    // The endpoint reads time through the lambda, so every announcement must carry exactly this
    // fixed instant.
    const QDateTime fixed(QDate(2024, 1, 31), QTime(14, 23, 5));
    TStudioEndpoint endpoint([&] { return fixed; });
    ASSERT_TRUE(endpoint.Listen(folder.path()));
    // The first mode is plain announcing. The others add reconnecting or injected faults, and the
    // last combines garbage, disconnect and reconnect.
    const QStringList modes[] = {
        {},
        {QStringLiteral("--reconnect")},
        {QStringLiteral("--fault"), QStringLiteral("garbage")},
        {QStringLiteral("--fault"), QStringLiteral("overlong-line")},
        {QStringLiteral("--fault"), QStringLiteral("disconnect")},
        {QStringLiteral("--fault"), QStringLiteral("garbage"), QStringLiteral("--fault"), QStringLiteral("disconnect"),
         QStringLiteral("--reconnect")},
    };
    for (const QStringList& mode : modes) {
        LumoraSimProcess peer;
        ASSERT_TRUE(peer.start(folder.path(), mode + QStringList{QStringLiteral("--interval"), QStringLiteral("50")}))
            << peer.error().toStdString();
        QList<QPair<QString, QDateTime>> heard;
        // The connection is cut at the end of each round because the lambda captures this round's
        // local list by reference.
        const QMetaObject::Connection listening = QObject::connect(
            &endpoint, &TStudioEndpoint::LumoraIsAlive,
            [&](const QString& peerPath, const QDateTime& at) { heard += {peerPath, at}; });
        // At least three announcements must arrive within 5 s at a 50 ms interval, whatever the
        // faults put between them.
        EXPECT_TRUE(QTest::qWaitFor([&] { return heard.size() >= 3; }, 5000)) << mode.join(u' ').toStdString();
        QObject::disconnect(listening);
        // Every heard announcement must name this round's peer endpoint and the fixed time.
        for (const auto& [peerPath, at] : heard) {
            EXPECT_EQ(peerPath, peer.endpoint());
            EXPECT_EQ(at, fixed);
        }
    }
}

TEST_F(ExchangeWithLumoraSim, SilentAndStoppedPeersAnnounceNothingMore)
{
    TStudioEndpoint endpoint;
    ASSERT_TRUE(endpoint.Listen(folder.path()));
    int heard = 0;
    QObject::connect(&endpoint, &TStudioEndpoint::LumoraIsAlive, [&] { ++heard; });

    // The sim is started with the stop-announcing fault. waitForLine returns a non-negative index
    // once the sim prints that line.
    ASSERT_TRUE(startSim({QStringLiteral("--fault"), QStringLiteral("stop-announcing=0.3"), QStringLiteral("--interval"),
                          QStringLiteral("50")}));
    ASSERT_GE(sim.waitForLine(QStringLiteral("announcements stopped")), 0);
    EXPECT_GE(heard, 3);
    // The peer still answers, and what it sent before the stop has arrived by then.
    EXPECT_TRUE(transfer().GetLumoraParameters());
    // The first request is the snapshot point. A second full request then must not add any
    // announcement.
    const int afterStop = heard;
    EXPECT_TRUE(transfer().GetLumoraParameters());
    EXPECT_EQ(heard, afterStop);

    // The silent peer gets its own endpoint under /quiet so it does not clash with the fixture's
    // sim, and heard is reset to count only its announcements.
    LumoraSimProcess silent;
    heard = 0;
    ASSERT_TRUE(silent.start(folder.path(), {QStringLiteral("--fault"), QStringLiteral("silent"),
                                             QStringLiteral("--endpoint"), folder.path() + QStringLiteral("/quiet")}));
    TDataTransferLumora quiet(silent.endpoint(), folder.path());
    EXPECT_TRUE(quiet.GetLumoraParameters()) << "a silent peer is up all the same";
    EXPECT_EQ(heard, 0);
}

// Connections that trickle a byte a second hold every place the endpoint
// has; the real peer still gets through and every result reaches it.
TEST_F(ExchangeWithLumoraSim, SlowConnectionsLockNoPeerOut)
{
    // Fills every connection place of the studio socket with clients that never finish a line.
    TStudioEndpoint endpoint;
    ASSERT_TRUE(endpoint.Listen(folder.path()));
    std::vector<std::unique_ptr<QLocalSocket>> slow;
    for (int i = 0; i < TExchangeEndpoint::MaxConnections; ++i) {
        slow.push_back(std::make_unique<QLocalSocket>());
        slow.back()->connectToServer(folder.path() + QStringLiteral("/studio"));
        ASSERT_TRUE(slow.back()->waitForConnected(2000));
    }
    QTimer trickle;
    // Each second every slow client sends one "{", which is never a complete line.
    QObject::connect(&trickle, &QTimer::timeout, [&] {
        for (const auto& socket : slow)
            socket->write("{");
    });
    trickle.start(1000);
    QElapsedTimer clock;
    clock.start();

    ASSERT_TRUE(startSim({QStringLiteral("--interval"), QStringLiteral("50"), QStringLiteral("--reconnect")}));
    int heard = 0;
    QObject::connect(&endpoint, &TStudioEndpoint::LumoraIsAlive, [&] { ++heard; });
    const auto measurement = MeasurementWith(Curve({{0.5f, 1.0f}, {1.0f, 1.5f}}));
    const auto configuration = ConfigurationNamed(QStringLiteral("Apple"));
    int delivered = 0;
    // Each round waits for a fresh announcement, proving the peer reconnected despite the full
    // places. It then sends one result with a 5 s timeout.
    for (int round = 0; round < 3; ++round) {
        const int before = heard;
        ASSERT_TRUE(QTest::qWaitFor([&] { return heard > before; }, 5000)) << "round " << round;
        delivered += transfer(5s).SendMeasurementResult(*measurement, *configuration) ? 1 : 0;
    }
    EXPECT_EQ(delivered, 3);
    // All three rounds must finish before DefaultIdleLimit. The peer therefore got through while
    // the slow clients were still held, not after they were dropped as idle.
    EXPECT_LT(clock.elapsed(), qint64(TExchangeEndpoint::DefaultIdleLimit.count()))
        << "the peer got its place before the slow connections reached their idle limit";
}

// A workbench endpoint that never accepts fills its backlog; the peer must
// go on serving all the same.
TEST_F(ExchangeWithLumoraSim, StuckWorkbenchEndpointStallsNothing)
{
    // A raw socket takes the studio path and never accepts, which stands in for a stuck workbench
    // endpoint.
    const int stuck = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(folder.path() + QStringLiteral("/studio"));
    // The copy includes the terminating NUL, hence size + 1.
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()) + 1);
    ASSERT_EQ(::bind(stuck, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // A backlog of 0 lets the queue fill after the first waiting connection.
    ASSERT_EQ(::listen(stuck, 0), 0);
    ASSERT_TRUE(startSim(Parameters + QStringList{QStringLiteral("--interval"), QStringLiteral("10"),
                                                   QStringLiteral("--fault"), QStringLiteral("garbage"),
                                                   QStringLiteral("--reconnect")}));
    // The first announcement waits in the backlog; every one after it (one
    // each 10 ms) meets a full one while the peer answers request after request.
    pollfd pending{stuck, POLLIN, 0};
    // POLLIN on a listening socket means a connection is pending, so this waits for the first
    // announcement to land in the backlog.
    ASSERT_EQ(::poll(&pending, 1, 5000), 1) << "no announcement came";
    for (int request = 0; request < 5; ++request)
        EXPECT_EQ(transfer(5s).GetLumoraParameters(), Parameters) << "request " << request;
    ::close(stuck);
}

TEST_F(ExchangeWithLumoraSim, ParametersArriveSplitIntoLinesWhateverTheLineBreaks)
{
    // The peer ends its parameter lines with CRLF, LF or CR in turn, and the same list must come
    // out each time.
    for (const char* lineEnd : {"crlf", "lf", "cr"}) {
        LumoraSimProcess peer;
        ASSERT_TRUE(peer.start(folder.path(), Parameters + QStringList{QStringLiteral("--line-end"),
                                                                        QString::fromLatin1(lineEnd)}));
        TDataTransferLumora request(peer.endpoint(), folder.path());
        const std::optional<QStringList> parameters = request.GetLumoraParameters();
        ASSERT_TRUE(parameters) << lineEnd;
        EXPECT_EQ(*parameters, Parameters) << lineEnd;
        // The sim logs the result the receiver sent back, which must be 0.
        EXPECT_GE(peer.waitForLine(QStringLiteral(": result 0")), 0) << "the receiver answers 0";
    }
}

TEST_F(ExchangeWithLumoraSim, ParametersArriveAfterBadLinesOnOtherConnections)
{
    // Each fault is one the sim applies to other connections. The parameter request must still
    // succeed.
    for (const char* fault : {"garbage", "overlong-line", "disconnect"}) {
        LumoraSimProcess peer;
        ASSERT_TRUE(peer.start(folder.path(), Parameters + QStringList{QStringLiteral("--fault"),
                                                                        QString::fromLatin1(fault)}));
        TDataTransferLumora request(peer.endpoint(), folder.path());
        const std::optional<QStringList> parameters = request.GetLumoraParameters();
        ASSERT_TRUE(parameters) << fault;
        EXPECT_EQ(*parameters, Parameters) << fault;
    }
}

TEST_F(ExchangeWithLumoraSim, NoParametersWhenTheAnswerIsMissingLateOrWrong)
{
    // With a 400 ms parameter timeout: no-answer fails with nothing reported. late-answer=900
    // fails and the sim reports its answer as not delivered. wrong-data-id is answered with result
    // 0 but is still not taken as parameters.
    const struct {
        const char* fault;
        const char* peerReports; // what lumora-sim says about its answer
    } cases[] = {
        {"no-answer", nullptr},
        {"late-answer=900", ": not delivered"},
        {"wrong-data-id", ": result 0"},
    };
    for (const auto& c : cases) {
        LumoraSimProcess peer;
        ASSERT_TRUE(peer.start(folder.path(), Parameters + QStringList{QStringLiteral("--fault"),
                                                                        QString::fromLatin1(c.fault)}));
        TDataTransferLumora request(peer.endpoint(), folder.path());
        request.SetParameterTimeout(400ms);
        EXPECT_FALSE(request.GetLumoraParameters()) << c.fault;
        ASSERT_GE(peer.waitForLine(QStringLiteral("request from ")), 0) << c.fault;
        // The receiver path is the third space-separated field of the first "request from " line.
        // section counts from 0.
        const QString receiver = peer.lines().filter(QStringLiteral("request from ")).front().section(u' ', 2);
        // The receiver path must be gone once the failed request returns.
        EXPECT_FALSE(QFile::exists(receiver)) << "the receiver is gone after the request";
        if (c.peerReports) {
            EXPECT_GE(peer.waitForLine(QString::fromLatin1(c.peerReports)), 0) << c.fault;
        }
    }
}

TEST_F(ExchangeWithLumoraSim, UnreachablePeerEndsTheRequestAtOnce)
{
    // Nothing listens at /nobody.
    TDataTransferLumora request(folder.path() + QStringLiteral("/nobody"), folder.path());
    // Both timeouts are 60 s, yet each call must fail well before that.
    request.SetParameterTimeout(60s);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(request.GetLumoraParameters());
    EXPECT_LT(clock.elapsed(), 30000) << "not the whole time-out";
    const auto measurement = MeasurementWith(Curve({{0.5f, 1.0f}}));
    request.SetTransferTimeout(60s);
    EXPECT_FALSE(request.SendMeasurementResult(*measurement, *ConfigurationNamed(QStringLiteral("Apple"))));
    // The clock is not restarted, so both calls together must stay under 30 s.
    EXPECT_LT(clock.elapsed(), 30000);
}

TEST_F(ExchangeWithLumoraSim, TakenTransferIsTheFileLumoraReads)
{
    // With the German locale, raw data uses decimal commas ("0,50") while result values keep a
    // point ("2.500").
    ScopedLocale german(QLocale::German);
    QTemporaryDir kept;
    ASSERT_TRUE(startSim({QStringLiteral("--keep"), kept.path()}));
    const auto measurement = MeasurementWith(Curve({{0.5f, 1.234f}, {1.0f, 2.5f}}),
                                             {Value("SLOPE", TResultNumber::Of(12.5, 1)),
                                              Value("BROKEN", TResultNumber::NotComputable())});
    const auto configuration = ConfigurationNamed(QStringLiteral("Apple"));
    TDataTransferLumora hand = transfer(5s);
    // A fixed transfer number makes the file name predictable: folder/lmtf123456.
    hand.SetTransferNumberSource([] { return 123456u; });
    EXPECT_EQ(hand.GetTransferFileName(123456), folder.path() + QStringLiteral("/lmtf123456"));
    ASSERT_TRUE(hand.SendMeasurementResult(*measurement, *configuration));

    // MAX-FORCE 2.500 and DEFLECTION-TO-MAX 1.000 are the maximum force of the curve and its
    // deflection at that maximum. The fixed values follow in order, with a not computable value
    // written as "-". Every line ends in CRLF.
    const QByteArray expected = "MAX-FORCE=2.500\r\n"
                                "DEFLECTION-TO-MAX=1.000\r\n"
                                "SLOPE=12.500\r\n"
                                "BROKEN=-\r\n"
                                "RAW-DATA=\"0,50\t1,234\";\"1,00\t2,500\"\r\n"
                                "CONFIGURATION-NAME=Apple\r\n"
                                "CONFIGURATION={\"filename\":\"\",\"measurementEvaluation\":{\"name\":\"Apple\","
                                "\"comment\":\"\",\"displacementResolution\":\"dr05\"},\"device\":{}}\r\n";
    // The sim was started with --keep, and the kept copy must match byte for byte.
    EXPECT_EQ(contentOf(kept.path() + QStringLiteral("/lmtf123456")), expected);
    const int printed = sim.waitForLine(QStringLiteral("transfer 123456"));
    ASSERT_GE(printed, 0);
    // The lines the sim printed after the transfer line must equal the expected file split at
    // CRLF.
    EXPECT_EQ(sim.transferLines(printed), QString::fromUtf8(expected).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
    EXPECT_GE(sim.waitForLine(QStringLiteral("took transfer 123456")), 0);
    // Once the transfer is taken, the file must be gone from the exchange folder.
    EXPECT_FALSE(QFile::exists(hand.GetTransferFileName(123456))) << "Lumora deletes what it took";
}

TEST_F(ExchangeWithLumoraSim, RefusedTransferLeavesAPrivateFileThatReplacedALink)
{
    ASSERT_TRUE(startSim({QStringLiteral("--fault"), QStringLiteral("refuse-transfer")}));
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.path() + QStringLiteral("/victim");
    QFile victimFile(victim);
    ASSERT_TRUE(victimFile.open(QIODevice::WriteOnly));
    victimFile.write("untouched");
    victimFile.close();
    TDataTransferLumora hand = transfer(5s);
    hand.SetTransferNumberSource([] { return 7u; });
    // A symlink sits at the transfer file name and points outside the folder.
    ASSERT_TRUE(QFile::link(victim, hand.GetTransferFileName(7)));

    const auto measurement = MeasurementWith(Curve({{0.5f, 1.0f}}));
    EXPECT_FALSE(hand.SendMeasurementResult(*measurement, *ConfigurationNamed(QStringLiteral("Apple"))));
    EXPECT_GE(sim.waitForLine(QStringLiteral("refused transfer 7")), 0);
    // The link target keeps its content after the refused send.
    EXPECT_EQ(contentOf(victim), QByteArray("untouched"));
    struct stat info {};
    // lstat does not follow links. The name must now hold a regular file of mode 0600 containing
    // the result.
    ASSERT_EQ(::lstat(QFile::encodeName(hand.GetTransferFileName(7)).constData(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_TRUE(contentOf(hand.GetTransferFileName(7)).startsWith("MAX-FORCE="));
}

TEST_F(ExchangeWithLumoraSim, TransferFailsOnEveryAnswerButTheTakenOne)
{
    const struct {
        const char* fault;
        const char* peerReports;
    } cases[] = {
        {"hang-transfer", "holding transfer"},
        {"garbage", "bad answer to transfer"},
        {"overlong-line", "bad answer to transfer"},
        {"disconnect", "bad answer to transfer"},
    };
    const auto measurement = MeasurementWith(Curve({{0.5f, 1.0f}, {1.0f, 1.5f}}));
    const auto configuration = ConfigurationNamed(QStringLiteral("Apple"));
    for (const auto& c : cases) {
        LumoraSimProcess peer;
        ASSERT_TRUE(peer.start(folder.path(), {QStringLiteral("--fault"), QString::fromLatin1(c.fault)}));
        TDataTransferLumora hand(peer.endpoint(), folder.path());
        hand.SetTransferTimeout(400ms);
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(hand.SendMeasurementResult(*measurement, *configuration)) << c.fault;
        // With a 400 ms timeout, every failing answer must end the send before the default
        // transfer timeout.
        EXPECT_LT(clock.elapsed(), qint64(TDataTransferLumora::DefaultTransferTimeout.count())) << c.fault;
        EXPECT_GE(peer.waitForLine(QString::fromLatin1(c.peerReports)), 0) << c.fault;
        // The workbench goes on: the next request is served.
        TDataTransferLumora next(peer.endpoint(), folder.path());
        // A new transfer to the same peer must still get parameters after the failed send.
        EXPECT_TRUE(next.GetLumoraParameters()) << c.fault;
    }
}

} // namespace
} // namespace qlx::studio::test
