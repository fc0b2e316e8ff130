/*
 * Checks, reply by reply, how the decoder turns settings replies into display texts and into
 * numbers in InstrumentSettings, and which replies ask for more. Values are clamped, scaled or
 * rejected as the cases show, and a rejected value leaves the display as it was. The version reply
 * sets the generation, model, version text and scale controls, and always ends the settings read
 * with an "A".
 */
#include "tests/driver/core/DriverFixture.h"

using namespace qlx;
using namespace qlx::test;

// Replies are delivered without a login first; the tests rely on the decoder acting on them
// anyway.
class SettingsReadBackTest : public DriverFixture {
protected:
    void SetUp() override
    {
        writeConfig("ttyS0");
        start();
        serial->written.clear();
    }
};

TEST_F(SettingsReadBackTest, EachReplyFillsItsDisplay)
{
    using driver::TextControl;
    // display points at a member of SetupControls, so one loop can check a different control for
    // each reply; asksNext says whether that reply writes anything.
    struct Case {
        QByteArray reply;
        TextControl driver::SetupControls::*display;
        QString text;
        bool asksNext;
    };
    // Rows depend on their order: "0T" and "0w" expect the value left by the row before. Worked
    // cases: "75q" shows tenths as "7.5", "25.9p" drops the fraction to "25", "250000000w" shows
    // "0.25000000", and " 1000 H" keeps its spaces.
    const Case cases[] = {
        {"500E?#", &driver::SetupControls::TestMass, "500", true},
        {"14000M?#", &driver::SetupControls::MaxLoad, "14000", true},
        {"50T?#", &driver::SetupControls::LoadThres, "50", true},
        {"900T?#", &driver::SetupControls::LoadThres, "500", true}, // clamped by the arrows' range
        {"0T?#", &driver::SetupControls::LoadThres, "500", true},   // unchanged, still asks on
        {"25m?#", &driver::SetupControls::MaxVel, "25", true},
        {"12n?#", &driver::SetupControls::LoadVelocity, "12", true},
        {"75q?#", &driver::SetupControls::TestDistance, "7.5", true},
        {"0q?#", &driver::SetupControls::TestDistance, "0", true},
        {"1e300q?#", &driver::SetupControls::TestDistance, "0", true}, // no instrument travels that far
        {"25.9p?#", &driver::SetupControls::MaxDis, "25", true},
        {"1.25g?#", &driver::SetupControls::gradien, "1.25", true},
        {" 1000 H?#", &driver::SetupControls::massratio, " 1000 ", true},
        {"8000F?#", &driver::SetupControls::clkfrequency, "8000", true},
        {"400R?#", &driver::SetupControls::stepratio, "400", false},
        {"35y?#", &driver::SetupControls::ReverseSpeed, "35", true},
        {"250000000w?#", &driver::SetupControls::WeightRatio, "0.25000000", false},
        {"0w?#", &driver::SetupControls::WeightRatio, "0.25000000", false},
        {"7d?#", &driver::SetupControls::Sensitivity, "7", false},
        {"20e?#", &driver::SetupControls::ResetThreshold, "20", false},
        {"12i?#", &driver::SetupControls::ReverseInc, "12", true},
    };
    for (const Case& c : cases) {
        // Cleared for each row so asksNext reflects only that row's reply.
        serial->written.clear();
        serial->deliver(c.reply);
        EXPECT_EQ((qlx->Controls.*c.display).text, c.text) << c.reply.constData();
        EXPECT_EQ(!serial->written.isEmpty(), c.asksNext) << c.reply.constData();
    }
    serial->written.clear();
    serial->deliver("3I?#"); // the reply to "?I" is not decoded
    EXPECT_TRUE(serial->written.isEmpty());
}

TEST_F(SettingsReadBackTest, RepliesLeaveTheSettingsAsNumbers)
{
    // measureSpeed and measureDistance are optional and stay empty until their replies arrive.
    const driver::InstrumentSettings& s = qlx->Settings;
    EXPECT_FALSE(s.measureSpeed.has_value()); // nothing read yet
    EXPECT_FALSE(s.measureDistance.has_value());
    for (const QByteArray reply : {"500E?#", "900T?#", "25m?#", "12n?#", "75q?#", " 1000 H?#", "400R?#", "35y?#",
                                   "7d?#", "20e?#", "12i?#"})
        serial->deliver(reply);
    EXPECT_EQ(s.calibrationWeight, 500);
    // 900 is held at 500 here just as the display shows it, not stored as sent.
    EXPECT_EQ(s.triggerThreshold, 500); // as the arrows clamp it, like its display
    EXPECT_EQ(s.forwardSpeed, 25);
    EXPECT_EQ(s.measureSpeed, 12);
    EXPECT_DOUBLE_EQ(s.measureDistance.value_or(-1), 7.5);
    // " 1000 H" still yields the number 1000 despite the spaces kept in its text.
    EXPECT_DOUBLE_EQ(s.firmnessRatio, 1000);
    EXPECT_DOUBLE_EQ(s.stepRatio, 400);
    EXPECT_EQ(s.reverseSpeed, 35);
    EXPECT_EQ(s.sensitivity, 7);
    EXPECT_EQ(s.resetThreshold, 20);
    EXPECT_EQ(s.reverseIncrement, 12);

    // An absurd distance is stored as 0, not as the huge value.
    serial->deliver("1e300q?#"); // no instrument travels that far
    EXPECT_EQ(s.measureDistance, 0.0);
}

TEST(MeasureDistance, WholeMillimetresAndTenthsAsShown)
{
    struct Case {
        std::optional<double> millimetres;
        float whole;
        long tenths;
    };
    const Case cases[] = {
        {std::nullopt, 0.0f, 0}, {0.0, 0.0f, 0},     {7.5, 7.0f, 75},
        {10.57, 10.0f, 106},      {9.96, 10.0f, 100}, {20.0, 20.0f, 200},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(driver::wholeMeasureDistance(c.millimetres), c.whole) << c.millimetres.value_or(-1);
        if (c.millimetres) {
            EXPECT_EQ(driver::measureDistanceTenths(*c.millimetres), c.tenths) << *c.millimetres;
        }
    }
}

TEST_F(SettingsReadBackTest, TheVersionIdentifiesTheInstrument)
{
    struct Case {
        QByteArray value;
        int generation, model;
        QString versionText;
        bool scale, newGeneration;
    };
    const Case cases[] = {
        {"8.41", 8, 41, "QLX version: 8.41, RV-42", true, true},
        {"8.3", 8, 3, "", false, true},
        {"5.2", 5, 2, "QLX version: 5.2, RV-36", false, false},
        {"7.12", 7, 12, "QLX version: 7.12, RV-36", true, true},
        {"6.123", 6, 23, "", false, true},
        {"7.91", 7, 91, "", false, true},
        {"abc", 0, 0, "", false, false},   // not a number: an unlisted model
        {"1e300", 0, 0, "", false, false},
        {"2.1x", 0, 0, "", false, false},
        {"", 0, 0, "", false, false},
    };
    for (const Case& c : cases) {
        // Each row starts a fresh driver, because a scale once seen stays set, as the next test
        // shows.
        qlx.reset();
        start();
        serial->written.clear();
        serial->deliver(c.value + "V?#");
        EXPECT_EQ(qlx->ReadBack.InstrumentGeneration, c.generation) << c.value.constData();
        EXPECT_EQ(qlx->ReadBack.ModelNumber, c.model) << c.value.constData();
        EXPECT_EQ(qlx->ReadBack.VersionText, c.versionText) << c.value.constData();
        EXPECT_EQ(bool(qlx->Status.FHasScale), c.scale) << c.value.constData();
        EXPECT_EQ(qlx->Controls.ScaleGroup.visible, c.scale);
        EXPECT_EQ(qlx->Controls.CalibrateSCALE1.enabled, c.scale);
        EXPECT_EQ(qlx->ReadBack.NewGeneration, c.newGeneration) << c.value.constData();
        // Whatever the version, the reply ends the settings read, marks the instrument as
        // responding and enables the reading controls.
        EXPECT_TRUE(qlx->ReadBack.FSettingsRead && qlx->Status.InstrumentResponding && qlx->Lamps.StatusLampRed);
        const driver::SetupControls& controls = qlx->Controls;
        EXPECT_TRUE(controls.TriggerScroll.enabled && controls.TransparentButton3.enabled
                    && controls.ShowGraph.enabled);
        EXPECT_EQ(serial->takeWritten(), "A");
    }
}

TEST_F(SettingsReadBackTest, TheScaleStaysOnceSeenAndNewModelControlsAppear)
{
    serial->deliver("7.21V?#");
    qlx->Timer1Timer();
    EXPECT_TRUE(qlx->Controls.Ver7Panel.enabled);
    // FHasScale stays true after a model without a scale, but that model's reply hides the scale
    // group again.
    serial->deliver("5.2V?#");
    EXPECT_TRUE(qlx->Status.FHasScale);
    EXPECT_FALSE(qlx->Controls.ScaleGroup.visible); // hidden again for the model without scale
    EXPECT_EQ(qlx->ReadBack.VersionText, "QLX version: 5.2, RV-36");
}
