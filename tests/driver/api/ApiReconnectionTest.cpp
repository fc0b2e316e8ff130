// An instrument that goes away and comes back on the same port is found again
// by the library by itself: qlx-sim killed or its line hung up, and started
// again on the same link path.
#include "tests/driver/api/ApiFixture.h"
#include "tests/tools/qlx-sim/SimTranscript.h"

#include <QFile>

namespace qlx::test {
namespace {

class ApiReconnection : public ApiFixture {
protected:
    QString link() const { return dir.filePath("ttyQLX"); }
    QString transcript(int run) const { return dir.filePath(QStringLiteral("transcript-%1.txt").arg(run)); }

    // The instrument on a link path that outlives it, as an adapter's name does.
    void startOnLink(SimProcess& process, int run, const QStringList& options = {})
    {
        ASSERT_TRUE(process.start(options + QStringList{"--link", link(), "--transcript", transcript(run)}))
            << process.error().toStdString();
    }
    // Switched off at once, and its name gone as an unplugged adapter's goes
    // (a link left behind would lead to the next program's pseudo-terminal).
    void switchOff(SimProcess& process)
    {
        process.kill();
        process.waitForExit(5000);
        QFile::remove(link());
    }
};

TEST_F(ApiReconnection, TheInstrumentIsFoundAgainLogsInAndReadsItsSettings)
{
    struct Case {
        const char* name;
        QStringList options;
        bool killed; // else the instrument hangs its line up by itself
    };
    const Case cases[] = {
        {"killed", {}, true},
        {"line hung up after a reading", {"--fault", "lose-line=1"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimProcess first;
        startOnLink(first, 1, c.options);
        qputenv("QLX_SERIAL_PORTS", link().toLocal8Bit());
        writeRecord(dir.path(), link());
        initResponding();
        // The read ends with "A" and, on its reply, "?I".
        ASSERT_TRUE(waitFor([&] { return bytesFromPc(transcript(1)).endsWith("A?I"); }));
        const QByteArray loginAndRead = bytesFromPc(transcript(1));
        ASSERT_TRUE(loginAndRead.startsWith("o 70836u?E?M?T")) << loginAndRead.constData();

        if (c.killed) {
            switchOff(first);
        } else {
            measureOneFruit();
            QLXReadMaxFirmness();
        }
        ASSERT_TRUE(waitFor([] { return QLXBitStatus(3) == 0; })) << "the loss was not seen";
        EXPECT_EQ(QLXBitStatus(7), 0);
        first.waitForExit(5000);
        QLXDoFirmnessReading(); // nowhere to go: dropped

        SimProcess second;
        startOnLink(second, 2);
        ASSERT_TRUE(waitFor([] { return QLXBitStatus(3) == 1 && QLXBitStatus(7) == 1; }))
            << "not found again";
        // The same login and settings read as after QLXInit2, and nothing before them.
        EXPECT_TRUE(waitFor([&] { return bytesFromPc(transcript(2)) == loginAndRead; }))
            << bytesFromPc(transcript(2)).constData();
        measureOneFruit();
        EXPECT_GT(QLXReadMaxFirmness(), 0.0f);
        EXPECT_TRUE(libraryMessages().take().isEmpty()) << "no message while it was away";
        QLXQuit();
        second.waitForExit(5000);
    }
}

TEST_F(ApiReconnection, TheInstrumentFoundAgainNamesItsOwnVersion)
{
    const auto version = [] {
        int32_t generation = 0, model = 0;
        return QLXInstrumentVersion(&generation, &model, nullptr, 0) == 1 ? generation * 100 + model : 0;
    };
    SimProcess first;
    startOnLink(first, 1);
    qputenv("QLX_SERIAL_PORTS", link().toLocal8Bit());
    writeRecord(dir.path(), link());
    initResponding();
    ASSERT_TRUE(waitFor([&] { return version() == 721; }));
    switchOff(first);
    ASSERT_TRUE(waitFor([] { return QLXBitStatus(3) == 0; }));
    EXPECT_EQ(version(), 0) << "unknown while the link is lost";

    SimProcess second; // another instrument on the same adapter
    startOnLink(second, 2, {"--model", "8.12"});
    EXPECT_TRUE(waitFor([&] { return version() == 812; })) << version();
    QLXQuit();
    second.waitForExit(5000);
}

TEST_F(ApiReconnection, QuitEndsTheSearch)
{
    SimProcess first;
    startOnLink(first, 1);
    qputenv("QLX_SERIAL_PORTS", link().toLocal8Bit());
    writeRecord(dir.path(), link());
    initResponding();
    switchOff(first);
    ASSERT_TRUE(waitFor([] { return QLXBitStatus(3) == 0; }));
    QLXQuit();

    SimProcess second;
    startOnLink(second, 2);
    // The search tried once a second; three seconds would have seen it twice.
    settle(3000);
    EXPECT_TRUE(bytesFromPc(transcript(2)).isEmpty()) << bytesFromPc(transcript(2)).constData();
    EXPECT_TRUE(libraryMessages().take().isEmpty());
}

} // namespace
} // namespace qlx::test
