/*
 * Exercises the exported QLX functions of the real library against a virtual instrument started by
 * ApiFixture. ApiBeforeInit calls everything with no driver running and checks the neutral return
 * values and the exact caption and text of each message shown. ApiLifecycle covers repeated
 * QLXInit2 and QLXQuit, the settings record, and the status bits. ApiCommands and ApiWithoutScale
 * start the instrument and complete the init in SetUp, then drive readings, the coordinate table,
 * the setup and graph windows, and polling from a second thread. Each check drains the message log
 * with libraryMessages().take(), so the next check sees only messages raised after it.
 */
#include "tests/driver/api/ApiFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <cmath>
#include <thread>

using namespace qlx::test;

namespace {

// Returns the first visible top-level widget whose title matches exactly, or nullptr if there is
// none. The tests use it to find the windows that QLXSetup and QLXGraph open.
QWidget* visibleWindow(const QString& title)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title)
            return w;
    return nullptr;
}

// Reduces messages to their captions, keeping their order, so a whole sequence of messages can be
// compared in one expectation.
QStringList captions(const QList<LoggedMessage>& messages)
{
    QStringList list;
    for (const LoggedMessage& m : messages)
        list.append(m.caption);
    return list;
}

} // namespace

// No instrument is started and QLXInit is never called, so every call meets a driver that is not
// running.
class ApiBeforeInit : public ApiFixture {};

// Status and table queries answer -1, 0 or nothing, and show no message. The only call here that
// shows one is a bit number the library refuses: 10 answers -1 silently, while 0 is reported with
// the 1-to-9 range.
TEST_F(ApiBeforeInit, EveryFunctionGivesItsNeutralResult)
{
    EXPECT_EQ(QLXStatus(), -1);
    EXPECT_EQ(QLXBitStatus(1), -1);
    EXPECT_EQ(QLXBitStatus(10), -1);
    QLXGraph();
    QLXNoGraph();
    QLXRefreshSettings();
    QLXVersion(1, 2);
    QLXDelay();
    EXPECT_EQ(QLXMaxFirmnessPoint(), -1.0f);
    EXPECT_EQ(QLXGetCoordCnt(1), 0);
    int32_t generation = -1, model = -1;
    EXPECT_EQ(QLXInstrumentVersion(&generation, &model, nullptr, 0), 0);
    // Draining the log here leaves QLXBitStatus(0) as the only source of the message checked
    // below.
    EXPECT_TRUE(libraryMessages().take().isEmpty());

    EXPECT_EQ(QLXBitStatus(0), -1);
    QList<LoggedMessage> shown = libraryMessages().take();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].caption, "Parameter out of range");
    EXPECT_EQ(shown[0].text, "Invalid BIT number specified 0, valid range = 1 to 9");
}

// Each call is paired with its exact caption and text. Texts are compared character for character,
// so any change to the library's wording fails here.
TEST_F(ApiBeforeInit, EachCallShowsItsSequenceMessage)
{
    struct Case {
        std::function<void()> call;
        QString caption;
        QString text;
    };
    const Case cases[] = {
        {[] { QLXQuit(); }, "Quit error", "Can not call QLXQuit() before QLXInit()"},
        {[] { QLXSetup(); }, "Initialize sequence error", "Can only call QLXSetup() after QLXInit()"},
        {[] { EXPECT_EQ(QLXReadMaxFirmness(), -1.0f); }, "Call sequence error",
         "Can not call QLXReadMaxFirmness() before a calling QLXInit()"},
        {[] { EXPECT_EQ(QLXReadLastFirmness(), -1.0f); }, "Call sequence error",
         "Can not call QLXReadLastFirness() before a calling QLXInit()"},
        {[] { EXPECT_EQ(QLXReadEnergy(), -1.0f); }, "Call sequence error",
         "Can not call QLXReadEnergy() before a calling QLXInit()"},
        {[] { QLXCancel(); }, "QLX32 not initialized", "Can not call QLXCancelOperation() before a call to QLXInit()"},
        {[] { QLXDoFirmnessReading(); }, "Call sequence error",
         "Can not call QLXDoFirmnessReading() before a call to QLXInit()"},
        {[] { QLXDoAutoFirmnessReading(); }, "Call sequence error",
         "Can not call QLXDoAutoFirmnessReading() before a call to QLXInit()"},
        {[] { QLXDoFirmnessAndMass(); }, "Call sequence error",
         "Can not call QLXDoFirmnessAndMass() before a call to QLXInit()"},
        {[] { QLXDoMassReading(); }, "Call sequence error", "Can not call QLXDoMassReading() before a call to QLXInit()"},
        {[] { QLXCancelMass(); }, "Call sequence error", "Can not call QLXCancelMass() before a call to QLXInit()"},
        {[] { QLXZeroScale(); }, "Call sequence error", "Can not call QLXZeroScale() before a call to QLXInit()"},
        {[] { QLXBack(); }, "Call sequence error", "Can not call QLXBack() before a call to QLXInit()"},
        {[] { EXPECT_EQ(QLXReadSize(), -1.0f); }, "Call sequence error",
         "Can not call QLXReadSize() before a call to QLXInit()"},
        {[] { EXPECT_EQ(QLXReadMass(), -1.0f); }, "Call sequence error",
         "Can not call QLXReadMass() before a call to QLXInit()"},
        {[] { QLXSetMeasureSpeed(10); }, "Call sequence error",
         "Can not call QLXSetMeasureSpeed() before a call to QLXInit()"},
        {[] { QLXSetMeasureDistance(50); }, "Call sequence error",
         "Can not call QLXSetMeasureDistance() before a call to QLXInit()"},
        {[] { EXPECT_EQ(QLXMeasureSpeed(), -1.0f); }, "Call sequence error",
         "Can not call QLXMeasureSpeed() before a call to QLXInit()"},
        {[] { EXPECT_EQ(QLXMeasureDistance(), -1.0f); }, "Call sequence error",
         "Can not call QLXMeasureDistance() before a call to QLXInit()"},
        {[] { QLXNoScale(); }, "Error: no scale",
         "The QLX currently connected to the PC\ris not configured to support a scale\rand cannot process this command"},
    };
    // The log is drained after every call, so each case must show exactly one message; the text is
    // streamed so a failure names its case.
    for (const Case& c : cases) {
        c.call();
        const QList<LoggedMessage> shown = libraryMessages().take();
        ASSERT_EQ(shown.size(), 1) << c.text.toStdString();
        EXPECT_EQ(shown[0].caption, c.caption);
        EXPECT_EQ(shown[0].text, c.text);
    }

    // Without a graph the table calls show the sequence and the no-graph message.
    float x[4] = {}, y[4] = {};
    // With no count taken and no curve, the table call returns 0 rows and writes nothing.
    EXPECT_EQ(QLXGetGraphCoord(x, y, 4), 0);
    EXPECT_EQ(QLXGraphXatIdx(0), 0.0f);
    const QList<LoggedMessage> shown = libraryMessages().take();
    // QLXGetGraphCoord shows the first two messages and QLXGraphXatIdx the other two; only the
    // first two texts are checked.
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown[0].text, "Cannot call 'QLXGetGraphCoord' before\na call to 'QLXGetCoordCnt'.");
    EXPECT_EQ(shown[1].text, "Cannot call 'QLXGetGraphCoord' - no graph is available.");
}

class ApiLifecycle : public ApiFixture {};

// Covers the full life cycle: init, a refused second init that keeps the running driver, quit, and
// a refused second quit.
TEST_F(ApiLifecycle, InitQuitTwiceAndInitAgain)
{
    startInstrument();
    initResponding();
    EXPECT_EQ(QLXBitStatus(3), 1);
    EXPECT_EQ(QLXBitStatus(9), 1); // the default instrument has a scale

    // The second init is refused even though it names a different folder; bit 7 staying at 1 shows
    // that the first driver still runs.
    QLXInit2("/some/other/folder");
    QList<LoggedMessage> shown = libraryMessages().take();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].caption, "Initialize sequence error");
    EXPECT_EQ(shown[0].text, "Can not Initialize QLX twice,\nConsequetive calls to QLXInit() not allowed");
    EXPECT_EQ(QLXBitStatus(7), 1); // the running driver is kept

    QLXQuit();
    EXPECT_EQ(QLXStatus(), -1);
    // The wait of up to 3000 ms ends when the instrument's received bytes end in "ou", which quit
    // sends.
    EXPECT_TRUE(waitFor([this] { return receivedCommands().endsWith("ou"); }, 3000));
    QLXQuit();
    EXPECT_EQ(captions(libraryMessages().take()), QStringList{"Quit error"});
}

// A second QLXInit2 is refused, yet its folder is where the next QLXSetup saves the record. The
// first folder's record must stay byte for byte as it was.
TEST_F(ApiLifecycle, ASecondInitSendsTheRecordToItsFolder)
{
    startInstrument();
    initResponding();
    const QString firstRecord = dir.filePath("QLX_DLL.CFG");
    // The first record is captured before setup runs; it is an empty array if the file cannot be
    // opened.
    const QByteArray firstBytes = [&] {
        QFile file(firstRecord);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    QTemporaryDir second;
    QLXInit2(QDir::toNativeSeparators(second.path()).toLocal8Bit().constData());
    EXPECT_EQ(captions(libraryMessages().take()), QStringList{"Initialize sequence error"});

    // Pick the instrument's port in the setup dialog and close it.
    bool picked = false;
    // QLXSetup blocks inside the dialog's event loop, so this timer fires from within that loop.
    // setCurrentIndex does not emit activated, so the signal is emitted by hand, as a user's
    // choice would emit it.
    QTimer::singleShot(300, [&] {
        QWidget* dialog = visibleWindow("QLX Setup x86");
        auto* ports = dialog ? dialog->findChild<QComboBox*>("ComboBoxDeviceName") : nullptr;
        const int at = ports ? ports->findText(sim.ptyPath()) : -1;
        if (at >= 0) {
            picked = true;
            ports->setCurrentIndex(at);
            emit ports->activated(at);
        }
        if (dialog)
            dialog->close();
    });
    QLXSetup();
    // picked stays false if the dialog, its combo box or the simulator's port was not found when
    // the timer fired.
    ASSERT_TRUE(picked);

    QFile record(second.filePath("QLX_DLL.CFG"));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    const QByteArray bytes = record.readAll();
    // The record is a fixed 1080 bytes, and the port name is held as NUL-terminated text from
    // offset 478. For example, a NUL at 490 gives the 12 bytes 478 to 489.
    ASSERT_EQ(bytes.size(), 1080);
    EXPECT_EQ(bytes.mid(478).left(bytes.indexOf('\0', 478) - 478), sim.ptyPath().toLocal8Bit());
    QFile first(firstRecord);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), firstBytes);
}

// A folder text of "" or "D" makes QLXInit2 use the record in the default folder under
// GenericConfigLocation. Each round waits for the settings read (bit 7) to end, quits, and
// restarts the simulator.
TEST_F(ApiLifecycle, ShortFolderTextsUseTheDefaultRecord)
{
    startInstrument();
    const QString defaultFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/QLXDLL";
    QDir().mkpath(defaultFolder);
    writeRecord(defaultFolder, sim.ptyPath());
    for (const char* folder : {"", "D"}) {
        QLXInit2(folder);
        EXPECT_TRUE(waitFor([] { return QLXBitStatus(7) == 1; })) << folder;
        QLXQuit();
        sim.kill();
        sim.waitForExit(3000);
        startInstrument();
        // Each new simulator gets a new pseudo-terminal path, so the default record is rewritten
        // to point at it.
        writeRecord(defaultFolder, sim.ptyPath());
    }
    // The default record lives outside the temporary folder, so it is removed to keep it out of
    // later tests.
    QFile::remove(defaultFolder + "/QLX_DLL.CFG");
    EXPECT_TRUE(libraryMessages().take().isEmpty());
}

// After init, bit 10 answers 0 without a message, and a refused bit number answers 0 (not -1, as
// before init) with its message.
TEST_F(ApiLifecycle, BitNumbersAndTheSetupBit)
{
    startInstrument();
    initResponding();
    EXPECT_EQ(QLXBitStatus(10), 0);
    EXPECT_TRUE(libraryMessages().take().isEmpty());
    for (int bit : {0, 11, -3}) {
        EXPECT_EQ(QLXBitStatus(bit), 0);
        const QList<LoggedMessage> shown = libraryMessages().take();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].text, QString("Invalid BIT number specified %1, valid range = 1 to 9").arg(bit));
    }
    // The word agrees with bit n being 1 << (n-1): bits 3, 7 and 9, shown to be set, give 4, 64
    // and 256, and bit 4 gives 8, which is clear.
    const int32_t word = QLXStatus();
    EXPECT_EQ(word & (4 | 64 | 256), 4 | 64 | 256);
    EXPECT_EQ(word & 8, 0);
}

// Each test starts with the instrument running and QLXInit2 done, with its settings read complete.
class ApiCommands : public ApiFixture {
protected:
    void SetUp() override
    {
        startInstrument();
        initResponding();
    }
};

// Speed accepts 5 to 20 and distance 10 to 200, both limits included. An accepted value is sent as
// "o<n>n" or "o<n>q"; a refused one sends nothing and shows its caption.
TEST_F(ApiCommands, SpeedAndDistanceRanges)
{
    struct Case {
        std::function<void()> call;
        QByteArray command; // empty: refused
        QString caption;
    };
    const Case cases[] = {
        {[] { QLXSetMeasureSpeed(5); }, "o5n", ""},
        {[] { QLXSetMeasureSpeed(20); }, "o20n", ""},
        {[] { QLXSetMeasureSpeed(4); }, "", "Incorrect Speed Setting"},
        {[] { QLXSetMeasureSpeed(21); }, "", "Incorrect Speed Setting"},
        {[] { QLXSetMeasureDistance(10); }, "o10q", ""},
        {[] { QLXSetMeasureDistance(200); }, "o200q", ""},
        {[] { QLXSetMeasureDistance(9); }, "", "Incorrect Measure Distance"},
        {[] { QLXSetMeasureDistance(201); }, "", "Incorrect Measure Distance"},
    };
    for (const Case& c : cases) {
        // The count taken before the call means only bytes sent by this case are searched.
        const qsizetype before = receivedCommands().size();
        c.call();
        if (c.command.isEmpty()) {
            // A refused command is given 100 ms to show that nothing reaches the instrument.
            settle(100);
            EXPECT_EQ(receivedCommands().size(), before);
            EXPECT_EQ(captions(libraryMessages().take()), QStringList{c.caption});
        } else {
            EXPECT_TRUE(waitFor([&] { return receivedCommands().mid(before).contains(c.command); }, 3000))
                << c.command.constData();
            EXPECT_TRUE(libraryMessages().take().isEmpty());
        }
    }
    // The instrument took the last accepted values; a settings read shows them.
    QLXRefreshSettings();
    EXPECT_TRUE(waitFor([] { return QLXMeasureSpeed() == 20.0f && QLXMeasureDistance() == 20.0f; }));
}

// Last firmness and energy can be read any number of times until the maximum is read. That read
// clears bit 1 and makes all three return -1, while the maximum's point stays readable.
TEST_F(ApiCommands, ReadingCycleAndValues)
{
    measureOneFruit();
    const float last = QLXReadLastFirmness();
    const float energy = QLXReadEnergy();
    EXPECT_GT(last, 0.0f);
    EXPECT_GT(energy, 0.0f);
    EXPECT_EQ(QLXReadLastFirmness(), last); // as often as wanted until the maximum is read
    EXPECT_EQ(QLXReadEnergy(), energy);
    const float max = QLXReadMaxFirmness();
    EXPECT_GE(max, last);
    const float point = QLXMaxFirmnessPoint();
    EXPECT_GE(point, 0.0f);
    // The point is a whole number.
    EXPECT_EQ(point, std::floor(point));
    EXPECT_EQ(QLXBitStatus(1), 0);
    EXPECT_EQ(QLXReadLastFirmness(), -1.0f);
    EXPECT_EQ(QLXReadEnergy(), -1.0f);
    EXPECT_EQ(QLXReadMaxFirmness(), -1.0f);
    EXPECT_EQ(QLXMaxFirmnessPoint(), point);

    // Size and mass come with the reading ("r" gives size; mass needs "l").
    EXPECT_TRUE(waitFor([] { return QLXBitStatus(2) == 1; }));
    // Size is handed out once; a second read gives -1.
    EXPECT_GT(QLXReadSize(), 0.0f);
    EXPECT_EQ(QLXReadSize(), -1.0f);
    // Mass is only read after an explicit mass reading sets bit 8, and it too is handed out once.
    QLXDoMassReading();
    EXPECT_TRUE(waitFor([] { return QLXBitStatus(8) == 1; }));
    EXPECT_GT(QLXReadMass(), 0.0f);
    EXPECT_EQ(QLXReadMass(), -1.0f);
    EXPECT_TRUE(libraryMessages().take().isEmpty());
}

// Covers the table rules: count first, a buffer of count + 1 slots, index limits, and the
// resolution codes.
TEST_F(ApiCommands, CoordinateTableSequenceBufferAndIndexRules)
{
    EXPECT_EQ(QLXGetCoordCnt(1), 0); // before the first curve
    measureOneFruit();

    const int32_t n = QLXGetCoordCnt(1);
    ASSERT_GT(n, 10);
    // Filling with -7 makes any slot the library leaves untouched visible.
    std::vector<float> x(std::size_t(n) + 1, -7.0f), y(std::size_t(n) + 1, -7.0f);
    // A buffer of exactly n slots is refused even though n rows would fit; the call needs n + 1
    // slots and writes nothing when they are missing.
    EXPECT_EQ(QLXGetGraphCoord(x.data(), y.data(), n), -1);
    EXPECT_EQ(captions(libraryMessages().take()), QStringList{"Buffer too small"});
    EXPECT_EQ(x[0], -7.0f); // nothing written

    // Taking a fresh count before the call keeps the call-sequence message away.
    EXPECT_EQ(QLXGetCoordCnt(1), n);
    EXPECT_EQ(QLXGetGraphCoord(x.data(), y.data(), n + 1), n);
    EXPECT_TRUE(libraryMessages().take().isEmpty());
    // Resolution 1 gives steps of 0.1 mm, so x[5] is 0.5 mm.
    EXPECT_EQ(x[0], 0.0f);
    for (int32_t i = 1; i < n; ++i)
        EXPECT_NEAR(x[std::size_t(i)], i * 0.1f, 1e-4) << i;
    // Only n rows are written, so the spare slot keeps -7.
    EXPECT_EQ(x[std::size_t(n)], -7.0f);

    // Again without a new count: the sequence message, and the same table.
    std::vector<float> x2(std::size_t(n) + 1), y2(std::size_t(n) + 1);
    // Without a new count the table is still returned, along with a call-sequence message.
    EXPECT_EQ(QLXGetGraphCoord(x2.data(), y2.data(), n + 1), n);
    EXPECT_EQ(captions(libraryMessages().take()), QStringList{"Call sequence error"});
    EXPECT_TRUE(std::equal(y2.begin(), y2.begin() + n, y.begin()));

    EXPECT_EQ(QLXGraphXatIdx(0), 0.0f);
    EXPECT_EQ(QLXGraphYatIdx(n - 1), y[std::size_t(n - 1)]);
    // Drops the messages of the two index reads above.
    libraryMessages().take(); // the sequence messages of the two reads
    // Indices n and -1 lie outside 0 to n-1; they answer 0.0 and end with an "Application error"
    // message.
    for (int32_t index : {n, -1}) {
        EXPECT_EQ(QLXGraphXatIdx(index), 0.0f);
        EXPECT_EQ(captions(libraryMessages().take()).last(), "Application error");
    }

    // Other resolutions: 0.5 mm, 0.01 mm and any other code 1.0 mm.
    for (const auto& [resolution, step] : {std::pair{0, 0.5f}, {2, 0.01f}, {7, 1.0f}}) {
        const int32_t rows = QLXGetCoordCnt(resolution);
        ASSERT_GT(rows, 1);
        EXPECT_NEAR(QLXGraphXatIdx(1), step, 1e-4) << resolution;
        EXPECT_NEAR(rows * step, n * 0.1f, 1.0f) << resolution;
    }
    // Null arrays are refused with -1 even when the stated size is huge.
    EXPECT_EQ(QLXGetGraphCoord(nullptr, nullptr, 1 << 30), -1); // missing arrays are refused
}

// With the probe already at the top (bit 5 is 1), QLXBack sends no 'B' and shows no message.
TEST_F(ApiCommands, BackIsSentOnlyAwayFromTheTop)
{
    measureOneFruit(); // the probe ends at the top
    ASSERT_TRUE(waitFor([] { return QLXBitStatus(5) == 1; }));
    const qsizetype before = receivedCommands().size();
    QLXBack();
    settle(150);
    EXPECT_FALSE(receivedCommands().mid(before).contains('B'));
    EXPECT_TRUE(libraryMessages().take().isEmpty());
}

// QLXSetup does not return until its dialog closes. Bit 10 is 1 while the dialog is open and 0
// after, and opening it starts a full settings read.
TEST_F(ApiCommands, SetupBlocksWhileTheDialogIsOpenAndReadsTheSettings)
{
    int bitWhileOpen = -1;
    bool shown = false;
    const qsizetype before = receivedCommands().size();
    // The dialog is closed once the settings read has gone past its first
    // query (or after ten seconds), however slow the machine is.
    QTimer poll;
    const QDeadlineTimer deadline(10000);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* dialog = visibleWindow("QLX Setup x86");
        // Waiting for "?M" makes bit 10 be read while the settings read is under way; the deadline
        // keeps a slow run from waiting forever.
        if (!dialog || (!receivedCommands().mid(before).contains("?M") && !deadline.hasExpired()))
            return;
        bitWhileOpen = QLXBitStatus(10);
        shown = true;
        poll.stop();
        dialog->close();
    });
    poll.start(20);
    QLXSetup();
    EXPECT_TRUE(shown);
    EXPECT_EQ(bitWhileOpen, 1);
    EXPECT_EQ(QLXBitStatus(10), 0);
    const QByteArray sent = receivedCommands().mid(before);
    EXPECT_TRUE(sent.contains("?E") && sent.contains("?M")) << sent.constData(); // a whole settings read
    EXPECT_TRUE(libraryMessages().take().isEmpty());
}

TEST_F(ApiCommands, GraphWindowShowsTheCurveAndCloses)
{
    measureOneFruit();
    QLXGraph();
    QWidget* graph = visibleWindow("QLX Graph");
    ASSERT_NE(graph, nullptr);
    // A non-null grab shows that the window can be rendered.
    EXPECT_FALSE(graph->grab().isNull());
    QLXNoGraph();
    EXPECT_EQ(visibleWindow("QLX Graph"), nullptr);
}

// Model reply 5.2 makes the instrument report no scale, so bit 9 is 0.
class ApiWithoutScale : public ApiFixture {
protected:
    void SetUp() override
    {
        startInstrument({"--model", "5.2"});
        initResponding();
    }
};

TEST_F(ApiWithoutScale, ScaleFunctionsRefuseAndFirmnessWithMassMeasuresFirmness)
{
    EXPECT_EQ(QLXBitStatus(9), 0);
    // Each of the four scale calls shows only "Error: no scale"; QLXReadMass also returns -1.
    for (const auto& call : std::initializer_list<std::function<void()>>{
             [] { QLXDoMassReading(); }, [] { QLXCancelMass(); }, [] { QLXZeroScale(); },
             [] { EXPECT_EQ(QLXReadMass(), -1.0f); }}) {
        call();
        EXPECT_EQ(captions(libraryMessages().take()), QStringList{"Error: no scale"});
    }
    const qsizetype before = receivedCommands().size();
    // Without a scale the combined call sends the firmness command 'r' and never the mass command
    // 'l'.
    QLXDoFirmnessAndMass();
    EXPECT_TRUE(waitFor([] { return QLXBitStatus(1) == 1; }));
    EXPECT_TRUE(libraryMessages().take().isEmpty());
    const QByteArray sent = receivedCommands().mid(before);
    EXPECT_TRUE(sent.contains('r')) << sent.constData();
    EXPECT_FALSE(sent.contains('l'));
}

// A second thread polls bit 3 and the status word every 5 ms through three readings. Every poll
// must see the instrument connected, and there must be more than 10 polls.
TEST_F(ApiCommands, AWatcherThreadPollsWhileReadingsRun)
{
    std::atomic<bool> stop{false};
    std::atomic<int> polls{0}, bad{0};
    std::thread watcher([&] {
        while (!stop) {
            const int32_t connected = QLXBitStatus(3);
            if (connected != 1)
                ++bad;
            QLXStatus();
            ++polls;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    for (int i = 0; i < 3; ++i) {
        measureOneFruit();
        // Reading the maximum clears the reading's values, as ReadingCycleAndValues shows, before
        // the next reading starts.
        QLXReadMaxFirmness();
    }
    stop = true;
    watcher.join();
    EXPECT_GT(polls, 10);
    EXPECT_EQ(bad, 0);
}
