// Arbitrary bytes, in arbitrary pieces, from the other side of the data
// exchange: on the workbench's endpoint, on a parameter receiver, and as the
// peer's answer to a result transfer; and the whole input as Lumora's
// parameter text. Besides crashes, leaks and hangs, a finding is: an
// endpoint that no longer takes a good message afterwards, a receiver that
// reports twice or passes a NUL on, a parameter line holding a line break.
//
// Input: one byte naming the side (modulo 3: workbench endpoint, receiver,
// answer to a call), then pieces: a length byte and that many bytes.

#include "studio/exchange/ExchangeMessages.h"
#include "studio/exchange/LumoraParameters.h"
#include "studio/exchange/ParameterReceiver.h"
#include "studio/exchange/PeerCall.h"
#include "studio/exchange/StudioEndpoint.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using namespace qlx::studio;
using namespace std::chrono_literals;

void expect(bool condition)
{
    if (!condition)
        std::abort();
}

const QString& folder()
{
    static const QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/qlx-fuzz-XXXXXX"));
    static const QString path = dir.path();
    return path;
}

std::vector<QByteArray> pieces(const std::uint8_t* data, std::size_t size)
{
    std::vector<QByteArray> result;
    std::size_t at = 1;
    while (at < size) {
        const std::size_t wanted = data[at++];
        const std::size_t n = std::min(wanted, size - at);
        result.emplace_back(reinterpret_cast<const char*>(data + at), qsizetype(n));
        at += n;
    }
    return result;
}

void runEvents(int rounds = 4)
{
    for (int i = 0; i < rounds; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Lets events run until the condition holds; false after many rounds.
template <typename Condition>
bool eventually(Condition condition)
{
    for (int i = 0; i < 2000 && !condition(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 1);
    return condition();
}

// Writes the pieces to the endpoint, one at a time with events in between,
// then hangs up and waits until the endpoint has seen the end.
void sendPieces(const QString& path, const std::vector<QByteArray>& chunks)
{
    QLocalSocket client;
    client.connectToServer(path);
    expect(client.waitForConnected(1000));
    for (const QByteArray& chunk : chunks) {
        if (client.state() != QLocalSocket::ConnectedState)
            break; // the endpoint dropped us
        client.write(chunk);
        client.waitForBytesWritten(100);
        runEvents();
    }
    client.disconnectFromServer();
    runEvents();
}

struct Workbench {
    TStudioEndpoint endpoint;
    int alive = 0;
    QString lastPeer;

    Workbench()
    {
        expect(endpoint.Listen(folder()));
        QObject::connect(&endpoint, &TStudioEndpoint::LumoraIsAlive, [this](const QString& peer, const QDateTime&) {
            ++alive;
            lastPeer = peer;
        });
    }
};

Workbench& workbench()
{
    static Workbench w;
    return w;
}

void onWorkbenchEndpoint(const std::vector<QByteArray>& chunks)
{
    Workbench& w = workbench();
    sendPieces(w.endpoint.Path(), chunks);
    // Whatever came before, a good message on a new connection is heard.
    const int before = w.alive;
    sendPieces(w.endpoint.Path(), {"{\"message\":\"CM_LMimHere2\",\"wParam\":\"/peer\",\"lParam\":0}\n"});
    expect(eventually([&] { return w.alive > before; }) && w.lastPeer == QLatin1String("/peer"));
}

void onReceiver(const std::vector<QByteArray>& chunks)
{
    TParameterReceiver receiver;
    expect(receiver.Listen(folder()));
    int reports = 0;
    QObject::connect(&receiver, &TParameterReceiver::ParametersReceived, [&](const QString& text) {
        ++reports;
        expect(!text.contains(QChar(u'\0')));
    });
    sendPieces(receiver.Path(), chunks);
    runEvents();
    expect(reports <= 1);
}

// The peer takes the result transfer's line and answers with the pieces.
void asAnswerToACall(const std::vector<QByteArray>& chunks)
{
    QLocalServer peer;
    const QString path = folder() + QStringLiteral("/peer");
    QLocalServer::removeServer(path);
    expect(peer.listen(path));
    QObject::connect(&peer, &QLocalServer::newConnection, [&] {
        QLocalSocket* socket = peer.nextPendingConnection();
        for (const QByteArray& chunk : chunks)
            socket->write(chunk);
        socket->flush();
        socket->disconnectFromServer();
    });
    const std::optional<TCallResult> answer = CallPeer(path, ResultTransferLine(1), 2000ms);
    // A result needs a whole line that names it.
    const QByteArray all = QByteArrayList(chunks.begin(), chunks.end()).join();
    if (answer)
        expect(all.contains("\"result\"") && all.contains('\n'));
}

void asParameterText(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = SplitParameterLines(text);
    for (const QString& line : lines)
        expect(!line.contains(u'\r') && !line.contains(u'\n'));
    expect(lines.join(QString()).size() <= text.size());
    for (const QString& key : {LumoraConfigurationNameKey, LumoraDeliveryCodeKey, LumoraTimeCodeKey})
        LumoraParameterValue(lines, key);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static int argc = 1;
    static char name[] = "exchange_endpoint_fuzzer";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
    workbench();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::vector<QByteArray> chunks = pieces(data, size);
    switch (data[0] % 3) {
    case 0: onWorkbenchEndpoint(chunks); break;
    case 1: onReceiver(chunks); break;
    case 2: asAnswerToACall(chunks); break;
    }
    asParameterText(data + 1, size - 1);
    return 0;
}
