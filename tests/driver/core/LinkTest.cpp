/*
 * Runs the driver against fake serial and USB links and a recording message presenter, checking
 * how it picks, opens, keeps and leaves its link. A configuration record names the serial port.
 * Start reads the record, opens that port or a USB instrument that is present, and sends the
 * login; a "60382u#" reply completes it. Each test reads the outcome from the fakes' opened,
 * written and sent lists, the shown message boxes, the tray icon, and bit 4 of StatusWord, which
 * serves as the link bit.
 */
#include "tests/driver/core/DriverFixture.h"

#include "driver/link/DeviceAccess.h"

#include <QFile>

#include <QSignalSpy>

using namespace qlx;
using namespace qlx::test;
using driver::TrayIconState;

namespace {
// The text of the box shown when a stored port cannot be opened; several tests expect it as the
// last message.
const QString NotAvailableText = "QLX interface could not connect to the current selected serial port.\n"
                                 "Choose an available port under 'SETUP'";
}

class LinkTest : public DriverFixture {};

// Start opens the stored port and writes the serial login "o 70836u". The port counts as open (bit
// 4, RS232 in the status bar) and LinkWatch is armed, but the tray stays red until the instrument
// answers.
TEST_F(LinkTest, OpensTheStoredPortAndLogsIn)
{
    writeConfig("ttyUSB0");
    start();
    EXPECT_EQ(serial->opened, QStringList{"ttyUSB0"});
    EXPECT_EQ(serial->written, QByteArrayList{"o 70836u"});
    EXPECT_TRUE(qlx->Link.FPortOpened);
    EXPECT_TRUE(qlx->Scheduler.LinkWatch);
    EXPECT_EQ(qlx->Controls.ComboBoxDeviceName.text(), "ttyUSB0");
    EXPECT_EQ(qlx->Controls.StatusBar1.panels[3], "RS232");
    EXPECT_EQ(qlx->StatusWord() & 4, 4);
    EXPECT_EQ(qlx->Controls.TrayIcon.picture, TrayIconState::Picture::Red);
    EXPECT_EQ(qlx->Controls.TrayIcon.tip, "QLX interface installed, QLX not responding");
    EXPECT_EQ(messages->count(), 0);

    // The login reply turns FLoggedIn on and the tray green.
    serial->deliver("60382u#");
    EXPECT_TRUE(qlx->Link.FLoggedIn);
    EXPECT_EQ(qlx->Controls.TrayIcon.picture, TrayIconState::Picture::Green);
    EXPECT_EQ(qlx->Controls.TrayIcon.tip, "QLX interface installed, QLX responding and logged in");
}

// Constructing does nothing the user or the instrument could notice; Start
// opens the link, once however often it is called.
TEST_F(LinkTest, OnlyStartOpensTheLinkAndOnlyOnce)
{
    // recordVersion 0 writes no record, and version 2 is refused with an "Invalid configuration"
    // box. The USB login is "070836u" padded with 15 blanks to 22 bytes.
    struct Case {
        const char* name;
        std::int32_t recordVersion; // 0: no record
        bool usb;
        QStringList opened;
        QByteArrayList serialSent;
        QByteArrayList usbSent;
        QStringList captions;
    };
    const Case cases[] = {
        {"stored serial port", 3, false, {"ttyS0"}, {"o 70836u"}, {}, {}},
        {"instrument on USB", 3, true, {}, {}, {"070836u" + QByteArray(15, ' ')}, {}},
        {"record of another version", 2, false, {}, {}, {}, {"Invalid configuration"}},
        {"no record", 0, false, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from no record, so a record written by an earlier case is never read.
        QFile::remove(configPath());
        if (c.recordVersion != 0)
            writeConfig("ttyS0", c.recordVersion);
        messages->clear();
        // construct builds the driver without starting it, with the lambda setting up the fakes
        // first. The checks below find nothing opened, sent, shown, timed or put in the tray.
        construct([&c](FakeSerialLink&, FakeHidLink& h) { h.present = c.usb; });
        EXPECT_TRUE(serial->opened.isEmpty());
        EXPECT_TRUE(serial->written.isEmpty());
        EXPECT_EQ(hid->found, 0);
        EXPECT_EQ(messages->count(), 0);
        EXPECT_FALSE(qlx->Timer1.enabled());
        EXPECT_FALSE(qlx->Timer2.enabled());
        EXPECT_FALSE(qlx->Controls.TrayIcon.added);
        EXPECT_EQ(qlx->StatusWord(), 0);

        // Both calls must leave the same state: the second Start opens nothing more, sends no
        // second login and shows no second box.
        for (int call = 1; call <= 2; ++call) {
            SCOPED_TRACE(call);
            qlx->Start();
            QStringList captions;
            for (const auto& shown : messages->shown())
                captions.append(shown.caption);
            EXPECT_EQ(serial->opened, c.opened);
            EXPECT_EQ(serial->written, c.serialSent);
            EXPECT_EQ(hid->sent, c.usbSent);
            EXPECT_EQ(hid->found, c.usb ? 1 : 0);
            EXPECT_EQ(captions, c.captions);
        }
    }
}

// COM3 is not among the fake's ports, so it is not tried. The name is cleared from the record and
// from the list, one box names the problem, and the tray shows Not with that caption as its tip.
TEST_F(LinkTest, AStoredPortThatIsNotThereIsForgottenWithAMessage)
{
    writeConfig("COM3");
    start();
    EXPECT_TRUE(serial->opened.isEmpty());
    EXPECT_EQ(qlx->Controls.ComboBoxDeviceName.itemIndex, -1);
    EXPECT_EQ(qlx->Link.Config.portName(), "");
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->shown()[0].caption, "Serial port not available");
    EXPECT_EQ(messages->shown()[0].text, NotAvailableText);
    EXPECT_EQ(qlx->StatusWord() & 4, 0);
    EXPECT_TRUE(qlx->Controls.TrayIcon.added);
    EXPECT_EQ(qlx->Controls.TrayIcon.picture, TrayIconState::Picture::Not);
    EXPECT_EQ(qlx->Controls.TrayIcon.tip, "Serial port not available");
}

// Unlike a port that is not there, a listed port that fails to open keeps its stored name, even
// though a box is shown and the link stays closed.
TEST_F(LinkTest, AListedPortInUseStaysStored)
{
    writeConfig("ttyS0");
    start([](FakeSerialLink& s, FakeHidLink&) { s.unopenable.insert("ttyS0"); });
    EXPECT_EQ(messages->count(), 1);
    EXPECT_EQ(qlx->Link.Config.portName(), "ttyS0");
    EXPECT_FALSE(qlx->LinkOpen());
}

// A device that is there but refused to this user gets a message that names
// the fix, after the driver's own message where it has one for the event.
TEST_F(LinkTest, ARefusedDeviceIsToldWithItsFix)
{
    // %1 appears twice; arg(user, port) fills both with the user name and fills %2 with the port.
    const QString SerialFix = "This user (%1) may not open\n"
                              "the serial port %2.\n"
                              "Add the user to the group \"dialout\"\n"
                              "(as administrator: adduser %1 dialout),\n"
                              "then log out and log in again.";
    const QString user = driver::currentUserName();
    struct Case {
        const char* name;
        QByteArray stored;                                        // the record's port, empty: none
        std::function<void(FakeSerialLink&, FakeHidLink&)> links; // what the system refuses
        bool pickSecondPort;                                      // the user picks ttyUSB0 in the dialog
        QStringList captions;
        QString lastText;
    };
    // Captions come in the order shown. For a refused stored port, the driver's "not available"
    // box precedes the access box. A port picked in the dialog shows only the access box, and a
    // port merely in use gets no access box. A refused USB device gets only its own box, which
    // names the refused device path.
    const Case cases[] = {
        {"the stored port", "ttyS0", [](FakeSerialLink& s, FakeHidLink&) { s.refused.insert("ttyS0"); }, false,
         {"Serial port not available", "Serial port access denied"}, SerialFix.arg(user, "ttyS0")},
        {"a port picked in the dialog", "", [](FakeSerialLink& s, FakeHidLink&) { s.refused.insert("ttyUSB0"); },
         true, {"Serial port access denied"}, SerialFix.arg(user, "ttyUSB0")},
        {"a port in use is not refused", "ttyS0", [](FakeSerialLink& s, FakeHidLink&) { s.unopenable.insert("ttyS0"); },
         false, {"Serial port not available"}, NotAvailableText},
        {"the instrument on USB", "",
         [](FakeSerialLink&, FakeHidLink& h) {
             h.present = true;
             h.refusedDevice = "/dev/hidraw3";
         },
         false, {"USB access denied"},
         "The QLX is connected to USB,\n"
         "but this user may not open it (/dev/hidraw3).\n"
         "Install the package libqlx-dll1: its udev rule\n"
         "70-qlx-firmness-tester.rules gives the user\n"
         "at the desk access. Then unplug the QLX\n"
         "and plug it in again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Destroying the previous driver first keeps its links and messages out of the next case.
        qlx.reset();
        messages->clear();
        QFile::remove(configPath());
        if (!c.stored.isEmpty())
            writeConfig(c.stored);
        start(c.links);
        // Index 1 is ttyUSB0; calling the change handler acts as the user's pick in the dialog.
        if (c.pickSecondPort) {
            qlx->Controls.ComboBoxDeviceName.itemIndex = 1;
            qlx->ComboBoxDeviceNameChange();
        }
        QStringList captions;
        for (const auto& shown : messages->shown())
            captions.append(shown.caption);
        EXPECT_EQ(captions, c.captions);
        ASSERT_FALSE(messages->shown().empty());
        EXPECT_EQ(messages->shown().back().text, c.lastText);
        // In no case does the serial port end up open.
        EXPECT_FALSE(qlx->SerialPortOpen());
    }
    // The refused USB instrument stays the chosen link, as one that fails to open.
    EXPECT_TRUE(qlx->Link.UsbMode);
}

// With no record, the driver starts silently with the link closed and the tray icon added. A
// version-2 record gets one box, opens nothing, adds no tray icon and leaves the record at version
// 3.
TEST_F(LinkTest, MissingFileAndWrongVersion)
{
    start();
    EXPECT_EQ(messages->count(), 0);
    EXPECT_FALSE(qlx->LinkOpen());
    EXPECT_TRUE(qlx->Controls.TrayIcon.added);

    qlx.reset();
    writeConfig("ttyS0", 2);
    start();
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->shown()[0].caption, "Invalid configuration");
    EXPECT_EQ(messages->shown()[0].text, "'QLX_DLL.CFG' is an incorrect version.");
    EXPECT_TRUE(serial->opened.isEmpty());
    EXPECT_FALSE(qlx->Controls.TrayIcon.added);
    EXPECT_EQ(qlx->Link.Config.version(), 3);
}

TEST_F(LinkTest, TheEnvironmentAddsDevicePathsToThePortList)
{
    // The variable holds colon-separated paths, appended in their order after the fake's own
    // ports; the stored /dev/pts/77 is among them and so is opened. The list is built during
    // start, so unsetting the variable afterwards changes nothing here and keeps it from later
    // tests.
    qputenv("QLX_SERIAL_PORTS", "/tmp/qlx-a:/dev/pts/77");
    writeConfig("/dev/pts/77");
    start();
    qunsetenv("QLX_SERIAL_PORTS");
    EXPECT_EQ(qlx->Controls.ComboBoxDeviceName.items, (QStringList{"ttyS0", "ttyUSB0", "/tmp/qlx-a", "/dev/pts/77"}));
    EXPECT_EQ(serial->opened, QStringList{"/dev/pts/77"});
}

// A USB instrument that is present takes precedence over the serial port: UsbMode is set, the port
// box is disabled and nothing serial is opened. Two input values in the device caps give two
// entries under Input Values.
TEST_F(LinkTest, UsbModeLogsInWithPaddedReports)
{
    start([](FakeSerialLink&, FakeHidLink& h) {
        h.present = true;
        h.caps.inputValues = 2;
    });
    EXPECT_TRUE(qlx->Link.UsbMode);
    EXPECT_EQ(qlx->Controls.StatusBar1.panels[3], "USB");
    EXPECT_FALSE(qlx->Controls.ComboBoxDeviceName.enabled);
    EXPECT_EQ(hid->sent, QByteArrayList{"070836u" + QByteArray(15, ' ')});
    EXPECT_EQ(qlx->Controls.TreeView1,
              (QStringList{"General HID Info", "Input Values", "  Input Values 0", "  Input Values 1"}));
    EXPECT_TRUE(serial->opened.isEmpty());

    qlx->SendCommand("oP");
    // Each USB command goes out as '0' plus the text, padded with blanks to 22 bytes, so "oP" gets
    // 19.
    EXPECT_EQ(hid->sent.last(), "0oP" + QByteArray(19, ' '));
    qlx->SendCommand(QByteArray(30, 'x'));
    EXPECT_EQ(hid->sent.last(), "0" + QByteArray(30, 'x')); // a longer text is not cut

    // A report with a leading zero byte and trailing zero padding still yields the login, and the
    // receive buffer is left empty.
    hid->report(QByteArray("\0" "60382u#\0\0", 10));
    EXPECT_TRUE(qlx->Link.FLoggedIn);
    EXPECT_EQ(qlx->Link.Receiver.ReceiveLength, 0);
}

// Picking the port already open neither reopens it nor logs out, but it sends the login again and
// marks the port as chosen. Picking another port opens it, drops the login and the responding
// flag, stores its name and turns the tray red.
TEST_F(LinkTest, PickingAPortClosesAnotherButNotTheSame)
{
    writeConfig("ttyS0");
    start();
    serial->deliver("60382u#");
    serial->written.clear();

    qlx->Controls.ComboBoxDeviceName.itemIndex = 0; // ttyS0 again
    qlx->ComboBoxDeviceNameChange();
    EXPECT_EQ(serial->opened, QStringList{"ttyS0"});
    EXPECT_TRUE(qlx->Link.FLoggedIn);
    EXPECT_EQ(serial->written, QByteArrayList{"o 70836u"});
    EXPECT_TRUE(qlx->Link.FPortChosen);

    // Set by hand so that the check after the switch shows the pick clears it.
    qlx->Status.InstrumentResponding = true;
    qlx->Controls.ComboBoxDeviceName.itemIndex = 1; // ttyUSB0
    qlx->ComboBoxDeviceNameChange();
    EXPECT_EQ(serial->opened, (QStringList{"ttyS0", "ttyUSB0"}));
    EXPECT_FALSE(qlx->Link.FLoggedIn);
    EXPECT_FALSE(qlx->Status.InstrumentResponding);
    EXPECT_EQ(qlx->Link.Config.portName(), "ttyUSB0");
    EXPECT_EQ(qlx->Controls.TrayIcon.picture, TrayIconState::Picture::Red);
}

// There is no record, so no port is open, and the command is dropped rather than written.
TEST_F(LinkTest, CommandsOnAClosedPortAreDropped)
{
    start();
    qlx->SendCommand("r");
    EXPECT_TRUE(serial->written.isEmpty());
}

// Losing the serial device emits linkStateChanged once, clears bit 4 and shows Not in the tray.
TEST_F(LinkTest, ALostDeviceEndsTheLink)
{
    writeConfig("ttyS0");
    start();
    serial->deliver("60382u#");
    QSignalSpy linkState(qlx.get(), &driver::TQLX32::linkStateChanged);
    // portOpen is cleared before onLost, so the driver finds the port closed when it handles the
    // loss.
    serial->portOpen = false;
    serial->onLost();
    EXPECT_EQ(linkState.count(), 1);
    EXPECT_EQ(qlx->StatusWord() & 4, 0);
    EXPECT_EQ(qlx->Controls.TrayIcon.picture, TrayIconState::Picture::Not);

    // The same over USB: the instrument stays the one chosen, but not attached.
    start([](FakeSerialLink&, FakeHidLink& h) { h.present = true; });
    // The driver is started again with USB present and logged in, then unplugged: UsbMode stays,
    // but bit 4, the login and the green tray are gone.
    hid->report("60382u#");
    EXPECT_EQ(qlx->Controls.TrayIcon.picture, TrayIconState::Picture::Green);
    hid->present = false;
    hid->onLost();
    EXPECT_TRUE(qlx->Link.UsbMode);
    EXPECT_EQ(qlx->StatusWord() & 4, 0);
    EXPECT_FALSE(qlx->Link.FLoggedIn);
    EXPECT_EQ(qlx->Controls.TrayIcon.picture, TrayIconState::Picture::Not);
}
