/*
 * Tests how the driver paces what it writes to the instrument and how it watches for silence.
 * After the login reply the first settings query waits in Scheduler.PendingSerialCommand for a
 * Timer2 tick, and each later reply asks the next query at once while the gauge and
 * settingsReadProgress step forward. With no reply, the fifty-fifth tick closes the link and shows
 * one warning per silence episode, on the serial port as on USB.
 */
#include "tests/driver/core/DriverFixture.h"

#include <QSignalSpy>

using namespace qlx;
using namespace qlx::test;

class SchedulerTest : public DriverFixture {
protected:
    void SetUp() override
    {
        writeConfig("ttyS0");
        start();
        // Start-up output is dropped so each test sees only the writes it causes itself.
        serial->written.clear();
    }
    // Calls Timer2Timer n times in a row, so a test can count ticks exactly.
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            qlx->Timer2Timer();
    }
};

TEST_F(SchedulerTest, TheSettingsReadAsksOneQueryPerReply)
{
    QSignalSpy progress(qlx.get(), &driver::TQLX32::settingsReadProgress);
    // The login reply only parks "?E"; nothing is written until the next tick.
    serial->deliver("60382u#");
    EXPECT_TRUE(serial->written.isEmpty()); // "?E" is parked for the next tick
    EXPECT_EQ(qlx->Scheduler.PendingSerialCommand, "?E");
    ticks(1);
    EXPECT_TRUE(qlx->Scheduler.PendingSerialCommand.isEmpty());
    EXPECT_EQ(serial->takeWritten(), "?E");
    EXPECT_EQ(qlx->Controls.Gauge1.progress, 0);

    // replies[i] must be answered by next[i] and move the gauge to i + 1, so ten replies take it
    // from 0 to 10.
    const QByteArrayList replies{"500E?#", "14000M?#", "50T?#", "30m?#", "20n?#", "100q?#",
                                 "25p?#",  "1.2g?#",   "1000H?#", "8F?#"};
    const QByteArrayList next{"?M", "?T", "?m", "?n", "?q", "?p", "?g", "?H", "?F", "?R"};
    for (int i = 0; i < replies.size(); ++i) {
        serial->deliver(replies[i]);
        EXPECT_EQ(serial->takeWritten(), next[i]) << replies[i].constData();
        EXPECT_EQ(qlx->Controls.Gauge1.progress, i + 1);
    }
    // Announced step by step, as the gauge shows it.
    ASSERT_EQ(progress.count(), 11);
    // One signal for the parked "?E" and one per reply gives 11, each carrying the step and the
    // total of 11.
    EXPECT_EQ(progress.first(), (QVariantList{0, 11}));
    EXPECT_EQ(progress.last(), (QVariantList{10, 11}));
    serial->deliver("400R?#");
    EXPECT_TRUE(serial->written.isEmpty()); // the step ratio asks for nothing
    serial->deliver("30y?#");                // the instrument goes on by itself
    EXPECT_EQ(serial->takeWritten(), "?y");
    serial->deliver("30y?#");
    EXPECT_EQ(serial->takeWritten(), "?V");
    serial->deliver("7.21V?#");
    EXPECT_EQ(serial->takeWritten(), "A");
    EXPECT_FALSE(qlx->Scheduler.LinkWatch);
    EXPECT_FALSE(qlx->Controls.Gauge1.visible);
    // Once the version arrives the status word is exactly 4 + 64 + 256 = 324, with link watching
    // off and the gauge hidden.
    EXPECT_EQ(qlx->StatusWord(), 4 | 64 | 256);
    serial->deliver("A#");
    EXPECT_EQ(serial->takeWritten(), "?I");

    // A Timer1 tick fills Memo1 from what the settings read collected.
    qlx->Timer1Timer();
    EXPECT_EQ(qlx->Controls.Memo1.lines,
              (QStringList{"QLX version: 7.21, RV-31", "QLX Interface: 11.8.18", "Nov  5 2019"}));
}

TEST_F(SchedulerTest, ACommandWhileTheFirstQueryWaitsIsQueuedBehindIt)
{
    // Two frames in one burst: the "o" queues behind the parked "?E", and one tick sends both as
    // "?Eo".
    serial->deliver("60382u#9#"); // the start-up error's "o" comes before the tick
    EXPECT_TRUE(serial->written.isEmpty());
    ticks(1);
    EXPECT_EQ(serial->takeWritten(), "?Eo");
    ticks(1);
    EXPECT_TRUE(serial->written.isEmpty());

    qlx.reset();
    // On USB each queued command goes as its own report, "0" plus the command padded with spaces
    // to 22 characters.
    start([](FakeSerialLink&, FakeHidLink& h) { h.present = true; });
    hid->sent.clear();
    hid->report("60382u#");
    hid->report("9#");
    ticks(1);
    EXPECT_EQ(hid->sent, (QByteArrayList{"0?E" + QByteArray(19, ' '), "0o" + QByteArray(20, ' ')}));
}

TEST_F(SchedulerTest, SilenceClosesThePortAfterElevenSecondsAndWarnsOnce)
{
    // 54 silent ticks leave the port open; the 55th closes it, clears the port name and shows the
    // one warning.
    ticks(54);
    EXPECT_TRUE(qlx->SerialPortOpen());
    EXPECT_EQ(messages->count(), 0);
    ticks(1); // 55 ticks of 200 ms
    EXPECT_FALSE(qlx->SerialPortOpen());
    EXPECT_FALSE(qlx->Scheduler.LinkWatch);
    EXPECT_EQ(qlx->Link.Config.portName(), "");
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->shown()[0].caption, "QLX Not Responding");
    EXPECT_EQ(messages->shown()[0].text,
              "To correct error:\n\n1.  Check serial cable connections.\n2.  Check if a valid port has "
              "been selected.\n3.  Is the QLX swithed on? - allow 5 sec to initialise");
    ticks(100);
    EXPECT_EQ(messages->count(), 1);

    // A second silence after the user picks the port again: no second message.
    qlx->Controls.ComboBoxDeviceName.itemIndex = 0;
    qlx->ComboBoxDeviceNameChange();
    // Reopening the port starts a new silence, which closes it again but shows no second message.
    ticks(55);
    EXPECT_FALSE(qlx->SerialPortOpen());
    EXPECT_EQ(messages->count(), 1);
}

TEST_F(SchedulerTest, SettingsRepliesKeepTheWatchdogQuiet)
{
    serial->deliver("60382u#");
    ticks(1);
    // 30 replies 10 ticks apart span 300 ticks, well past 55, so each reply restarts the silence
    // count.
    for (int i = 0; i < 30; ++i) {
        ticks(10); // a reply every 2 s
        serial->deliver("500E?#");
    }
    EXPECT_TRUE(qlx->SerialPortOpen());
    EXPECT_EQ(messages->count(), 0);

    // After the last reply the 50 ms ticks count 51 more before it fires.
    ticks(50);
    EXPECT_TRUE(qlx->SerialPortOpen());
    ticks(1);
    EXPECT_FALSE(qlx->SerialPortOpen());
}

TEST_F(SchedulerTest, UsbSilenceShowsTheUsbTextAndClosesTheDevice)
{
    qlx.reset();
    start([](FakeSerialLink&, FakeHidLink& h) { h.present = true; });
    // The USB text replaces the serial one, the HID device is closed once and UsbMode stays set.
    ticks(55);
    ASSERT_EQ(messages->count(), 1);
    EXPECT_TRUE(messages->shown()[0].text.contains("Check USB cable connections."));
    // As on the serial link: no link until the instrument answers again.
    EXPECT_EQ(qlx->StatusWord() & 4, 0);
    EXPECT_EQ(hid->closed, 1);
    EXPECT_TRUE(qlx->Link.UsbMode);
}
