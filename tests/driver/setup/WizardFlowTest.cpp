// The wizards driven as a user would, with the instrument's replies arriving
// through the fake link and Timer1 ticking between them.
#include "tests/driver/setup/SetupFixture.h"

using namespace qlx;
using namespace qlx::test;

class WizardFlowTest : public SetupFixture {};

TEST_F(WizardFlowTest, ProbeCalibrationRunsFromTheMassToTheSave)
{
    // The stored calibration weight seeds the wizard's mass field, checked below as 1000.
    qlx->Settings.calibrationWeight = 1000;
    bool ran = false;
    // Loadcell1Click opens the wizard through the fixture's windows. They call probeUser while the
    // wizard is registered in Wizards.AutoCalibrate, and the calls inside stand in for a user's
    // clicks.
    windows.probeUser = [&](driver::TAutoCalibrate& w) {
        ran = true;
        EXPECT_EQ(qlx->Wizards.AutoCalibrate, &w);
        EXPECT_EQ(w.SpinEdit1.value, 1000);
        w.FormShow();
        w.FormActivate();
        EXPECT_EQ(w.activePage, driver::WizardPage::TabSheet5);
        EXPECT_EQ(takeCommands(), QByteArrayList{"o"});

        // Continue sends the mass and also copies it into the setup dialog's TestMass display.
        w.ContinueClick();
        EXPECT_EQ(takeCommands(), (QByteArrayList{"o", "1000E"}));
        EXPECT_EQ(qlx->Controls.TestMass.text, "1000");
        EXPECT_EQ(w.activePage, driver::WizardPage::TabSheet1);

        w.Step1NextClick(); // generation 7 retracts with "Y"
        EXPECT_EQ(takeCommands(), QByteArrayList{"Y"});
        EXPECT_EQ(w.activePage, driver::WizardPage::TabSheet2);
        w.Step2NextClick();
        EXPECT_EQ(takeCommands(), (QByteArrayList{"o", "C"}));
        EXPECT_EQ(w.activePage, driver::WizardPage::TabSheet3);
        w.Step3NextClick();
        EXPECT_EQ(takeCommands(), (QByteArrayList{"o", "G"}));
        EXPECT_TRUE(w.ProgressBar1.visible);

        // Each reply below 500 moves the bar to the reported value and keeps the page. 500 resets
        // the bar to 0, and the page advances only on the following tick.
        for (const int v : {100, 250, 499}) {
            serial->deliver(QByteArray::number(v) + "G#");
            qlx->Timer1Timer();
            EXPECT_EQ(w.ProgressBar1.position, v);
            EXPECT_EQ(w.activePage, driver::WizardPage::TabSheet3);
        }
        serial->deliver("500G#");
        EXPECT_EQ(w.ProgressBar1.position, 0);
        EXPECT_EQ(w.activePage, driver::WizardPage::TabSheet3); // the page changes at the next tick
        qlx->Timer1Timer();
        EXPECT_EQ(w.activePage, driver::WizardPage::TabSheet4);

        w.FinishClick();
        EXPECT_EQ(takeCommands(), QByteArrayList{"oQ"});
        EXPECT_EQ(w.modalResult, driver::ModalResult::OK);
    };
    // After the wizard closes with OK, the driver is left saving the settings and has dropped its
    // wizard pointer.
    qlx->Loadcell1Click();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(qlx->Edits.FSavingSettings);
    EXPECT_EQ(qlx->Wizards.AutoCalibrate, nullptr);

    serial->deliver("500G#"); // the wizard has gone: nothing happens
    qlx->Timer1Timer();
    EXPECT_TRUE(takeCommands().isEmpty());
}

TEST_F(WizardFlowTest, TheProbeRetractsOnlyWhenNotAtTheTop)
{
    struct Case {
        QByteArray status;
        bool newGeneration;
        QByteArrayList commands;
    };
    // The first status stops both wizards from sending anything. The second sends "Y" when
    // NewGeneration is set and "B" when it is not.
    for (const Case& c : {Case{"\x10@#", true, {}}, Case{"\x40@#", true, {"Y"}}, Case{"\x40@#", false, {"B"}}}) {
        serial->deliver(c.status);
        qlx->ReadBack.NewGeneration = c.newGeneration;
        // Both wizards must follow the same rule for step 1, so each case runs through each of
        // them. takeCommands first clears what the previous run left.
        for (const bool check : {false, true}) {
            SCOPED_TRACE(check ? "check" : "calibration");
            takeCommands();
            if (check) {
                driver::TCheckCalibrate w(qlx.get());
                w.Step1NextClick();
            } else {
                driver::TAutoCalibrate w(qlx.get());
                w.Step1NextClick();
            }
            EXPECT_EQ(takeCommands(), c.commands);
        }
    }
}

TEST_F(WizardFlowTest, TheMassStepsBy50WithinItsBounds)
{
    driver::TAutoCalibrate probe(qlx.get());
    // At the upper bound of 14000 the up arrow holds, and the down arrow steps by 50 to 13950.
    // Setting 0 lands on 500.
    probe.SpinEdit1.set(14000);
    probe.UpDown1Click(true);
    EXPECT_EQ(probe.SpinEdit1.value, 14000);
    probe.UpDown1Click(false);
    EXPECT_EQ(probe.SpinEdit1.value, 13950);
    probe.SpinEdit1.set(0); // an empty calibration weight display
    EXPECT_EQ(probe.SpinEdit1.value, 500);

    driver::TForm4 scale(qlx.get());
    // The scale wizard's mass has its own bounds: 20000 holds on up and 50 holds on down.
    scale.SpinEdit1.set(20000);
    scale.UpDown1Click(true);
    EXPECT_EQ(scale.SpinEdit1.value, 20000);
    scale.SpinEdit1.set(50);
    scale.UpDown1Click(false);
    EXPECT_EQ(scale.SpinEdit1.value, 50);
}

TEST_F(WizardFlowTest, CancelStopsTheInstrumentOnEveryWizard)
{
    // Each user cancels at once. The commands show what each wizard's cancel sends, and none of
    // them leaves a save running.
    windows.probeUser = [](driver::TAutoCalibrate& w) { w.CancelClick(); };
    windows.checkUser = [](driver::TCheckCalibrate& w) { w.CancelClick(); };
    windows.scaleUser = [](driver::TForm4& w) { w.CancelClick(); };
    windows.efmUser = [](driver::TForm13& w) { w.CancelClick(); };

    qlx->TransparentButton5Click();
    EXPECT_EQ(takeCommands(), (QByteArrayList{"o", "L"}));
    qlx->TransparentButton1Click();
    EXPECT_EQ(takeCommands(), (QByteArrayList{"o", "o"})); // the button's, then the closing's
    qlx->TransparentButton7Click();
    EXPECT_EQ(takeCommands(), QByteArrayList{"o"});
    qlx->TransparentButton6Click();
    EXPECT_EQ(takeCommands(), (QByteArrayList{"w", "o"}));
    EXPECT_FALSE(qlx->Edits.FSavingSettings);
}

TEST_F(WizardFlowTest, CalibrationCheckShowsTheLiveReading)
{
    windows.checkUser = [&](driver::TCheckCalibrate& w) {
        w.FormShow();
        w.FormActivate();
        EXPECT_EQ(w.activePage, driver::WizardPage::TabSheet1);
        // With this status, step 1 sends no retract command, as in the case table of
        // TheProbeRetractsOnlyWhenNotAtTheTop.
        serial->deliver("\x10@#");
        w.Step1NextClick();
        w.Step2NextClick();
        EXPECT_EQ(w.activePage, driver::WizardPage::TabSheet3);
        EXPECT_FALSE(w.Label2.visible);
        EXPECT_EQ(w.Label1.text, "Click to view result...");
        EXPECT_EQ(takeCommands(), (QByteArrayList{"o", "o", "Z"}));

        // Two clicks on Label1 send "o" and "X" between them and show Label2. From then on each
        // reading reply rewrites Label1.
        w.Label1Click();
        w.Label1Click();
        EXPECT_EQ(takeCommands(), (QByteArrayList{"o", "X"}));
        EXPECT_TRUE(w.Label2.visible);
        // A reading is shown in whole grams with the fraction dropped: "  999.6" reads as 999, not
        // 1000.
        serial->deliver("  999.6H#");
        EXPECT_EQ(w.Label1.text, "999 gram");
        serial->deliver("1001H#");
        EXPECT_EQ(w.Label1.text, "1001 gram");

        w.Step3NextClick();
        EXPECT_EQ(w.activePage, driver::WizardPage::TabSheet4);
        EXPECT_EQ(takeCommands(), QByteArrayList{"o"});
        w.FinishClick();
        EXPECT_EQ(w.modalResult, driver::ModalResult::OK);
    };
    // On closing, the driver sends two more commands and forgets the wizard, so a later reading
    // reply changes nothing.
    qlx->CheckLoadcellClick();
    EXPECT_EQ(takeCommands(), (QByteArrayList{"o", "o"}));
    EXPECT_EQ(qlx->Wizards.CheckCalibrate, nullptr);
    serial->deliver("12H#");
    EXPECT_TRUE(takeCommands().isEmpty());
}

TEST_F(WizardFlowTest, ScaleCalibrationFollowsTheGauges)
{
    qlx->Settings.calibrationWeight = 2000;
    windows.scaleUser = [&](driver::TForm4& w) {
        EXPECT_EQ(w.activePage, driver::WizardPage::TabSheet4);
        EXPECT_FALSE(w.Panel3.visible);
        // The second gauge counts to 7. The first starts with a maximum of 100, which becomes 50
        // when TabSheet2 shows.
        EXPECT_EQ(w.CGauge2.maxValue, 7);
        EXPECT_EQ(w.SpinEdit1.value, 2000);
        w.UpDown1Click(true);
        w.ContinueClick();
        EXPECT_EQ(takeCommands(), (QByteArrayList{"o", "2050E"}));
        EXPECT_EQ(qlx->Controls.TestMass.text, "2050");
        EXPECT_EQ(w.activePage, driver::WizardPage::TabSheet1);
        EXPECT_EQ(w.CGauge1.maxValue, 100);

        w.Stage1OkClick();
        EXPECT_TRUE(w.Panel3.visible);
        EXPECT_EQ(takeCommands(), QByteArrayList{"oa"});
        // Stage-one replies count CGauge2 up. Reaching 7, its maximum, moves to TabSheet2 on the
        // tick.
        serial->deliver("6d#");
        qlx->Timer1Timer();
        EXPECT_EQ(w.CGauge2.progress, 6);
        EXPECT_EQ(w.activePage, driver::WizardPage::TabSheet1);
        serial->deliver("7d#");
        qlx->Timer1Timer();
        EXPECT_EQ(w.activePage, driver::WizardPage::TabSheet2);
        EXPECT_EQ(w.CGauge1.maxValue, 50); // set as the page shows
        EXPECT_EQ(w.CGauge1.progress, 0);

        w.Step2OkClick();
        EXPECT_TRUE(w.Panel4.visible);
        EXPECT_EQ(takeCommands(), QByteArrayList{"ob"});
        // Stage two counts CGauge1 to its maximum of 50. At 49 nothing is sent; at 50 the page
        // advances and "?V" is sent.
        serial->deliver("49e#");
        qlx->Timer1Timer();
        EXPECT_EQ(w.CGauge1.progress, 49);
        EXPECT_EQ(w.activePage, driver::WizardPage::TabSheet2);
        EXPECT_TRUE(takeCommands().isEmpty());
        serial->deliver("50e#");
        qlx->Timer1Timer();
        EXPECT_EQ(w.activePage, driver::WizardPage::TabSheet3);
        EXPECT_EQ(takeCommands(), QByteArrayList{"?V"});

        w.FinishClick();
        EXPECT_EQ(takeCommands(), QByteArrayList{"oQ"});
    };
    qlx->CalibrateSCALE1Click();
    EXPECT_TRUE(qlx->Edits.FSavingSettings);
    EXPECT_EQ(qlx->Wizards.ScaleCalibrate, nullptr);
}

TEST_F(WizardFlowTest, EfmCalibrationIsLedByTheStrapSwitch)
{
    windows.efmUser = [&](driver::TForm13& w) {
        // EfmCalibrationOpened is true only while the wizard is up, and it is checked false after
        // EFM1Click returns.
        EXPECT_TRUE(qlx->Wizards.EfmCalibrationOpened);
        EXPECT_EQ(w.activePage, driver::WizardPage::TabSheet1);
        EXPECT_EQ(takeCommands(), QByteArrayList{"w"});
        // The strap-switch reply changes the page only on the next Timer1 tick, which also sends
        // "o".
        serial->deliver("W#");
        EXPECT_EQ(w.activePage, driver::WizardPage::TabSheet1);
        qlx->Timer1Timer();
        EXPECT_EQ(w.activePage, driver::WizardPage::TabSheet4);
        EXPECT_EQ(takeCommands(), QByteArrayList{"o"});

        w.OkClick();
        EXPECT_EQ(w.activePage, driver::WizardPage::TabSheet2);
        EXPECT_EQ(takeCommands(), QByteArrayList{"ok"});
        serial->deliver("K#");
        qlx->Timer1Timer();
        EXPECT_EQ(w.activePage, driver::WizardPage::TabSheet3);
        EXPECT_EQ(takeCommands(), QByteArrayList{"o"});

        w.ContinueClick();
        EXPECT_EQ(takeCommands(), QByteArrayList{"oQ"});
        EXPECT_EQ(w.modalResult, driver::ModalResult::OK);
    };
    qlx->EFM1Click();
    EXPECT_FALSE(qlx->Wizards.EfmCalibrationOpened);
    EXPECT_EQ(qlx->Wizards.EfmCalibrate, nullptr);

    serial->deliver("W#K#"); // after closing the EFM replies change nothing
    qlx->Timer1Timer();
    EXPECT_TRUE(takeCommands().isEmpty());
}

TEST_F(WizardFlowTest, AWizardOpensOnlyOnceAndNeedsWindows)
{
    int opened = 0;
    // Opening the same wizard from inside its own user callback is ignored, so the callback runs
    // only once.
    windows.probeUser = [&](driver::TAutoCalibrate&) {
        ++opened;
        qlx->Loadcell1Click(); // the tray menu while the wizard is up
    };
    qlx->Loadcell1Click();
    EXPECT_EQ(opened, 1);

    // Without windows no wizard opens, no command is sent and the opened flag stays false.
    qlx->SetWindows(nullptr);
    qlx->EFM1Click();
    EXPECT_TRUE(takeCommands().isEmpty());
    EXPECT_FALSE(qlx->Wizards.EfmCalibrationOpened);
}
