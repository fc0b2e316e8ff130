/*
 * Feeds instrument replies through the fake serial link into a driver that has logged in and read
 * its settings, and checks what each reply changes. The checks cover probe and lamp flags, result
 * fields, status-word bits, control captions, wizard pages, the message boxes the presenter
 * records and the bytes written back. Replies end in "#", and most carry a value before a closing
 * letter, as in "72.5D#". Boxes answer from a script, and a hook on presenting a box lets a test
 * deliver more input while the box is open.
 */
#include "driver/state/CalibrationWizards.h"
#include "tests/driver/core/DriverFixture.h"

using namespace qlx;
using namespace qlx::test;

class DecoderTest : public DriverFixture {
protected:
    void SetUp() override { startLoggedIn(); }
};

TEST_F(DecoderTest, StatusRepliesSetTheProbeAndLampFlags)
{
    struct Case {
        char status;
        bool top, bottom, green, red, blue;
    };
    // From the cases: 16 sets the top flag, 32 the bottom flag, 64 the green lamp, and 4 with 8
    // light red and blue, while 1, 2 and 128 set nothing. For example, 80 (16 | 64) gives top and
    // green.
    const Case cases[] = {
        {char(16 | 64), true, false, true, false, false},
        {char(16), true, false, false, false, false},
        {char(32 | 8 | 4), false, true, false, true, true},
        {char(1 | 2 | 128), false, false, false, false, false},
    };
    for (const Case& c : cases) {
        // The status byte is the value that comes before the "@" letter.
        serial->deliver(QByteArray(1, c.status) + "@#");
        EXPECT_EQ(bool(qlx->Status.ProbeAtTop), c.top) << int(c.status);
        EXPECT_EQ(bool(qlx->Status.ProbeAtBottom), c.bottom);
        EXPECT_EQ(qlx->Lamps.StatusLampGreen, c.green);
        EXPECT_EQ(qlx->Lamps.StatusLampRed, c.red);
        EXPECT_EQ(qlx->Lamps.StatusLampBlue, c.blue);
    }
    qlx->Lamps.StatusLampGreen = true;
    // An empty message turns the green lamp off.
    serial->deliver("#");
    EXPECT_FALSE(qlx->Lamps.StatusLampGreen);
}

TEST_F(DecoderTest, MessagesTooShortForTheirPositionsAreHarmless)
{
    const bool topBefore = qlx->Status.ProbeAtTop;
    // Each letter arrives without the value or status byte it expects, and so do the empty and
    // all-zero HID reports below; none of them may change the checked state.
    for (const QByteArray& m : {QByteArray("?#"), QByteArray("u#"), QByteArray("@#"), QByteArray("l#"),
                                QByteArray("S#"), QByteArray("H#"), QByteArray("D#")})
        serial->deliver(m);
    hid->report(QByteArray());
    hid->report(QByteArray(8, '\0'));
    EXPECT_EQ(bool(qlx->Status.ProbeAtTop), topBefore);
    EXPECT_FALSE(qlx->Link.FLoggedIn); // "u#" holds no acknowledgement code
    EXPECT_EQ(qlx->Reading.SampleCount, 0);
}

TEST_F(DecoderTest, OperationRepliesAndTheirMessages)
{
    struct Case {
        QByteArray reply;
        QString caption; // empty: no message
        QString text;
        QByteArray sent;
    };
    // Along with any box, "X#" writes "r", "Y#" writes "A" and "A#" writes "?I"; the other replies
    // write nothing.
    const Case cases[] = {
        {"X#", "QLX Error",
         "The data of the last reading will not be\nreliable: 'Bottom limit reached before\ncompletion of test'", "r"},
        {"O#", "QLX Error", "The data of the last reading will not be\nreliable:Maximum load limit exceeded\n on last reading", ""},
        {"2#", "Error: QLX Busy", "QLX is saving the current configuration", ""},
        {"3#", "Error: QLX Busy", "QLX is calibrating", ""},
        {"4#", "Error: QLX Busy", "QLX is calculating the mass ratio", ""},
        {"Y#", "", "", "A"},
        {"A#", "", "", "?I"},
        {"B#", "", "", ""},
        {"Z#", "Procedure status", "Zero completed on SCALE.", ""},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the count and the written bytes belong to this reply alone;
        // takeWritten also empties the list.
        messages->clear();
        serial->deliver(c.reply);
        EXPECT_EQ(serial->takeWritten(), c.sent) << c.reply.constData();
        if (c.caption.isEmpty()) {
            EXPECT_EQ(messages->count(), 0) << c.reply.constData();
        } else {
            ASSERT_EQ(messages->count(), 1) << c.reply.constData();
            EXPECT_EQ(messages->shown()[0].caption, c.caption);
            EXPECT_EQ(messages->shown()[0].text, c.text);
        }
    }
}

TEST_F(DecoderTest, BusyAsksToCancelAndShowsOneBoxAtATime)
{
    messages->scriptAnswer(MessageAnswer::Yes);
    messages->onPresent([this](const UserMessage&) {
        // Replies arriving while the box is open: dropped, no second box.
        if (messages->count() == 1)
            serial->deliver("1#2#");
    });
    // Answered Yes, the busy box writes "o" and leaves FBusyMessageShown clear once it has closed.
    serial->deliver("1#");
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->shown()[0].caption, "Warning: QLX busy");
    EXPECT_EQ(messages->shown()[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(messages->shown()[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(serial->takeWritten(), "o");
    EXPECT_FALSE(qlx->Busy.FBusyMessageShown);

    // The hook is removed so later boxes do not deliver input again; answered No, the next "1#"
    // writes nothing.
    messages->onPresent({});
    messages->scriptAnswer(MessageAnswer::No);
    serial->deliver("1#");
    EXPECT_TRUE(serial->written.isEmpty());

    // With a zero of the scale pending, the same reply shows an information box with its own text.
    qlx->Busy.ZeroScalePending = true;
    serial->deliver("1#");
    EXPECT_EQ(messages->shown().last().icon, MessageIcon::Information);
    EXPECT_TRUE(messages->shown().last().text.startsWith("The QLX could not execute the requested command.\r\r"));
}

TEST_F(DecoderTest, StartupErrorSendsCancelAfterTheUserConfirms)
{
    qlx->Lamps.StatusLampGreen = true;
    // "9#" shows one box, writes "o", turns the green lamp off and disables Label11.
    serial->deliver("9#");
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->shown()[0].caption, "Error: QLX can connect to loadcell interface");
    EXPECT_EQ(messages->shown()[0].icon, MessageIcon::Information);
    EXPECT_EQ(serial->takeWritten(), "o");
    EXPECT_FALSE(qlx->Lamps.StatusLampGreen);
    EXPECT_FALSE(qlx->Controls.Label11.enabled);
}

TEST_F(DecoderTest, SizeAndMassReadings)
{
    serial->deliver("72.5D#");
    // The size shows with two decimals in panel 1, and the mass rounds to whole grams in panel 2
    // (153.6 gives "154 gram"). Each reply sets its own status-word bit, 2 or 128.
    EXPECT_FLOAT_EQ(qlx->Results.FSize, 72.5f);
    EXPECT_EQ(qlx->Controls.StatusBar1.panels[1], "72.50 mm");
    EXPECT_EQ(qlx->StatusWord() & 2, 2);
    serial->deliver("153.6M#");
    EXPECT_FLOAT_EQ(qlx->Results.FMass, 153.6f);
    EXPECT_EQ(qlx->Controls.StatusBar1.panels[2], "154 gram");
    EXPECT_EQ(qlx->StatusWord() & 128, 128);
}

TEST_F(DecoderTest, SizeBeforeTheSettingsReadAndMassWithoutScaleAreDropped)
{
    // The logged-in driver is destroyed first, and the new one starts on the same configuration
    // with no login and no settings read, so both readings are dropped.
    qlx.reset();
    writeConfig("ttyS0");
    start();
    serial->deliver("72.5D#150M#");
    EXPECT_EQ(qlx->StatusWord() & (2 | 128), 0);
}

TEST_F(DecoderTest, SaveProgressDrivesTheGauge)
{
    // "0Q#" shows the gauge out of 26 and "13Q#" moves it. "26Q#" ends the save: it hides the
    // gauge, sets its maximum back to 11 and enables both buttons.
    qlx->Edits.FSavingSettings = true;
    serial->deliver("0Q#");
    EXPECT_TRUE(qlx->Controls.Gauge1.visible);
    EXPECT_EQ(qlx->Controls.Gauge1.maxValue, 26);
    serial->deliver("13Q#");
    EXPECT_EQ(qlx->Controls.Gauge1.progress, 13);
    serial->deliver("26Q#");
    EXPECT_FALSE(qlx->Controls.Gauge1.visible);
    EXPECT_EQ(qlx->Controls.Gauge1.maxValue, 11);
    EXPECT_FALSE(qlx->Edits.FSavingSettings);
    EXPECT_TRUE(qlx->Controls.TransparentButton2.enabled);
    EXPECT_TRUE(qlx->Controls.TransparentButton3.enabled);
}

TEST_F(DecoderTest, CalibrationRepliesMoveOnlyOpenWizards)
{
    // With no wizard registered, none of these replies marks a step done.
    serial->deliver("600G#20d#60e#K#W#523.4H#");
    EXPECT_FALSE(qlx->Steps.ProbeCalibrationDone || qlx->Steps.ScaleStepDDone || qlx->Steps.ScaleStepEDone ||
                 qlx->Steps.EfmStepKDone || qlx->Steps.EfmStepWDone);

    // The wizards listen to the driver's events; the decoder reports to the open ones.
    driver::TAutoCalibrate probe(qlx.get());
    driver::TForm4 scale(qlx.get());
    driver::TForm13 efm(qlx.get());
    driver::TCheckCalibrate check(qlx.get());
    // The wizards are locals, so the pointers are cleared at the end because the driver outlives
    // the test body.
    qlx->Wizards.AutoCalibrate = &probe;
    qlx->Wizards.ScaleCalibrate = &scale;
    qlx->Wizards.EfmCalibrate = &efm;
    qlx->Wizards.CheckCalibrate = &check;
    qlx->Wizards.EfmCalibrationOpened = true;

    serial->deliver("250G#");
    EXPECT_EQ(probe.ProgressBar1.position, 250);
    serial->deliver("500G#");
    EXPECT_EQ(probe.ProgressBar1.position, 0);
    // 6 leaves the d step undone and 7 completes it; 49 leaves the e step undone.
    serial->deliver("6d#");
    EXPECT_FALSE(qlx->Steps.ScaleStepDDone);
    serial->deliver("7d#49e#");
    EXPECT_TRUE(qlx->Steps.ScaleStepDDone);
    EXPECT_FALSE(qlx->Steps.ScaleStepEDone);
    serial->deliver("50e#W#");
    // A leading space is accepted and the fraction is not shown, so 523.4 gives "523 gram".
    serial->deliver(" 523.4H#");
    EXPECT_EQ(check.Label1.text, "523 gram");
    serial->deliver("1000H#");
    EXPECT_EQ(check.Label1.text, "1000 gram"); // no "." shows the reading whole
    // The replies have armed Timer1; one tick moves each open wizard to its next page and writes
    // "?Vo".
    EXPECT_TRUE(qlx->Timer1.enabled());

    serial->written.clear();
    qlx->Timer1Timer();
    EXPECT_EQ(probe.activePage, driver::WizardPage::TabSheet4);
    EXPECT_EQ(scale.activePage, driver::WizardPage::TabSheet2); // the d step runs after the e step
    EXPECT_EQ(efm.activePage, driver::WizardPage::TabSheet4);
    EXPECT_EQ(serial->takeWritten(), "?Vo");
    qlx->Wizards.AutoCalibrate = nullptr;
    qlx->Wizards.ScaleCalibrate = nullptr;
    qlx->Wizards.EfmCalibrate = nullptr;
    qlx->Wizards.CheckCalibrate = nullptr;
}
