// A lost instrument is looked for once a second and taken up again when it
// answers the login; the same rules over the serial port and over USB.
#include "tests/driver/core/DriverFixture.h"

#include <QFile>

using namespace qlx;
using namespace qlx::test;
using driver::TQLX32;
using driver::TrayIconState;

namespace {

enum class Link { Serial, Usb };

void PrintTo(Link link, std::ostream* out)
{
    *out << (link == Link::Usb ? "USB" : "serial");
}

class ReconnectionTest : public DriverFixture, public ::testing::WithParamInterface<Link> {
protected:
    bool usb() const { return GetParam() == Link::Usb; }

    // The instrument on ttyS0, or on USB; the login is sent, not answered yet.
    void startLink()
    {
        if (usb()) {
            start([](FakeSerialLink&, FakeHidLink& h) { h.present = true; });
        } else {
            writeConfig("ttyS0");
            start();
        }
        takeSent();
    }
    void deliver(const QByteArray& bytes) { usb() ? hid->report(bytes) : serial->deliver(bytes); }
    // The login answered and the settings read, as after the start.
    void logIn()
    {
        deliver("60382u#");
        qlx->Timer2Timer(); // the parked "?E"
        for (const QByteArray& reply : settingsReplies())
            deliver(reply);
        qlx->Timer1Timer();
        takeSent();
    }
    void lose() { usb() ? hid->unplug() : serial->vanish("ttyS0"); }
    void comeBack() { usb() ? void(hid->present = true) : void(serial->unopenable.remove("ttyS0")); }
    void searchTick() { qlx->ReconnectTimerTimer(); }
    // The commands that left the PC since the last call, without USB padding.
    QByteArrayList takeSent()
    {
        QByteArrayList sent;
        if (usb()) {
            for (const QByteArray& report : std::exchange(hid->sent, {}))
                sent.append(report.mid(1).trimmed());
        } else {
            for (const QByteArray& bytes : std::exchange(serial->written, {}))
                sent.append(bytes);
        }
        return sent;
    }
    QByteArray login() const { return usb() ? TQLX32::UsbLogin : TQLX32::SerialLogin; }
    bool linkBit() const { return (qlx->StatusWord() & 4) != 0; }
    bool respondingBit() const { return (qlx->StatusWord() & 64) != 0; }
};

INSTANTIATE_TEST_SUITE_P(Links, ReconnectionTest, ::testing::Values(Link::Serial, Link::Usb),
                         [](const auto& info) { return info.param == Link::Usb ? "Usb" : "Serial"; });

TEST_P(ReconnectionTest, AnInstrumentThatWentAwayIsTakenUpAgainWhenItAnswers)
{
    startLink();
    logIn();
    ASSERT_TRUE(linkBit() && respondingBit());
    if (!usb()) {
        serial->deliver("12M"); // half a message when the cable goes
    }

    lose();
    EXPECT_FALSE(linkBit());
    EXPECT_FALSE(respondingBit());
    EXPECT_FALSE(qlx->Link.FLoggedIn);
    EXPECT_EQ(qlx->Controls.TrayIcon.picture, TrayIconState::Picture::Not);
    EXPECT_TRUE(qlx->Searching());
    EXPECT_TRUE(qlx->ReconnectTimer.enabled());
    EXPECT_EQ(qlx->ReconnectTimer.interval(), 1000);

    searchTick(); // still away: nothing opened, nothing sent
    EXPECT_TRUE(takeSent().isEmpty());
    EXPECT_FALSE(linkBit());

    comeBack();
    searchTick();
    EXPECT_EQ(takeSent(), QByteArrayList{login()});
    EXPECT_EQ(qlx->Link.Receiver.ReceiveLength, 0);
    // Found, but not the link until it answers: no bit, no commands.
    EXPECT_FALSE(linkBit());
    qlx->SendCommand("r");
    EXPECT_TRUE(takeSent().isEmpty());

    deliver("60382u#");
    EXPECT_TRUE(linkBit());
    EXPECT_FALSE(qlx->Searching());
    EXPECT_FALSE(qlx->ReconnectTimer.enabled());
    EXPECT_EQ(qlx->Controls.TrayIcon.picture, TrayIconState::Picture::Green);
    EXPECT_TRUE(qlx->Scheduler.LinkWatch) << "the watchdog guards the settings read as after the start";
    qlx->Timer2Timer();
    EXPECT_EQ(takeSent(), QByteArrayList{"?E"});
    for (const QByteArray& reply : settingsReplies())
        deliver(reply);
    EXPECT_TRUE(respondingBit());
    EXPECT_EQ(messages->count(), 0);
    if (!usb()) {
        EXPECT_EQ(qlx->Link.Config.portName(), "ttyS0");
    }
}

TEST_P(ReconnectionTest, SilenceIsToldOncePerLossAndNeverWhileSearching)
{
    startLink();
    for (int i = 0; i < 55; ++i) // the instrument is switched off: 11 s
        qlx->Timer2Timer();
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->shown()[0].caption, "QLX Not Responding");
    EXPECT_FALSE(linkBit());
    EXPECT_TRUE(qlx->Searching());

    // A device there but silent is opened anew at every tick; the watchdog
    // stays out of it, so no further box however long it takes.
    for (int second = 0; second < 30; ++second) {
        searchTick();
        for (int i = 0; i < 5; ++i)
            qlx->Timer2Timer();
    }
    EXPECT_EQ(messages->count(), 1);
    EXPECT_EQ(takeSent().count(login()), 30);
    EXPECT_EQ(usb() ? hid->found : int(serial->opened.size()), 31);
    EXPECT_FALSE(linkBit());

    deliver("60382u#"); // switched on
    EXPECT_TRUE(linkBit());
    qlx->Timer2Timer();
    for (const QByteArray& reply : settingsReplies())
        deliver(reply);

    // The next loss, a device that goes away, shows nothing of the driver's;
    // when the instrument comes back and then stops answering during its
    // settings read, that loss has its one message.
    lose();
    comeBack();
    searchTick();
    deliver("60382u#");
    EXPECT_EQ(messages->count(), 1);
    for (int i = 0; i < 60; ++i)
        qlx->Timer2Timer();
    EXPECT_EQ(messages->count(), 2);
    EXPECT_TRUE(qlx->Searching());
}

TEST_P(ReconnectionTest, WhatTheDeviceSendsBeforeItAnswersTheLoginIsNotRead)
{
    startLink();
    logIn();
    lose();
    comeBack();
    searchTick();
    takeSent();
    // The rest of a reading from before the loss, a busy reply and a size.
    for (const QByteArray& message : {QByteArray("i#"), QByteArray("20,1l#"), QByteArray("30,2l#"),
                                      QByteArray("1S#"), QByteArray("1#"), QByteArray("52.5D#")})
        deliver(message);
    EXPECT_EQ(messages->count(), 0);
    EXPECT_FALSE(qlx->Status.FFirmnessReady);
    EXPECT_FALSE(qlx->Status.FSizeReady);
    EXPECT_TRUE(takeSent().isEmpty());
    deliver("60382u#");
    EXPECT_TRUE(linkBit());
}

TEST_P(ReconnectionTest, NothingParkedForTheLostLinkReachesTheNextOne)
{
    startLink();
    deliver("60382u#"); // "?E" waits for the next Timer2 tick
    lose();
    comeBack();
    searchTick();
    qlx->Timer2Timer();
    EXPECT_EQ(takeSent(), QByteArrayList{login()});
}

TEST_P(ReconnectionTest, AnAttemptThatVanishesIsTriedAgainAtTheNextTick)
{
    startLink();
    logIn();
    lose();
    comeBack();
    searchTick();
    lose(); // gone again before it answered
    EXPECT_TRUE(qlx->Searching());
    EXPECT_FALSE(linkBit());
    comeBack();
    takeSent();
    searchTick();
    EXPECT_EQ(takeSent(), QByteArrayList{login()});
}

class PickDuringSearchTest : public DriverFixture {};

TEST_F(PickDuringSearchTest, APortPickedByTheUserWinsOverTheSearch)
{
    struct Case {
        const char* name;
        bool attemptOpen; // the search had opened ttyS0 and waits for its answer
    };
    for (const Case& c : {Case{"while the port is away", false}, Case{"while an attempt waits", true}}) {
        SCOPED_TRACE(c.name);
        startLoggedIn();
        serial->vanish("ttyS0");
        if (c.attemptOpen) {
            serial->unopenable.remove("ttyS0");
            qlx->ReconnectTimerTimer();
            ASSERT_TRUE(serial->portOpen);
        }
        serial->opened.clear();
        qlx->Controls.ComboBoxDeviceName.itemIndex = int(qlx->Controls.ComboBoxDeviceName.items.indexOf("ttyUSB0"));
        qlx->ComboBoxDeviceNameChange();
        EXPECT_FALSE(qlx->Searching());
        EXPECT_FALSE(qlx->ReconnectTimer.enabled());
        EXPECT_EQ(serial->opened, QStringList{"ttyUSB0"});
        EXPECT_EQ(qlx->Link.LinkPortName, "ttyUSB0");

        serial->unopenable.remove("ttyS0");
        qlx->ReconnectTimerTimer(); // a tick still on its way
        EXPECT_EQ(serial->opened, QStringList{"ttyUSB0"});
        serial->deliver("60382u#");
        EXPECT_EQ(qlx->StatusWord() & 4, 4);
    }
}

TEST_F(PickDuringSearchTest, TheSearchFollowsOnlyNamesThatOutliveTheirDevice)
{
    struct Case {
        const char* port; // the stored port, none for no record
        bool searched;
    };
    for (const Case& c : {Case{"", false}, Case{"/dev/pts/7", false}, Case{"/tmp/ttyQLX", true},
                          Case{"ttyUSB0", true}}) {
        SCOPED_TRACE(c.port);
        QFile::remove(configPath());
        if (*c.port)
            writeConfig(c.port);
        start([&](FakeSerialLink& s, FakeHidLink&) {
            if (!s.ports.contains(c.port))
                s.ports.append(c.port);
        });
        serial->vanish(c.port);
        EXPECT_EQ(qlx->Searching(), c.searched);
    }
}

} // namespace
