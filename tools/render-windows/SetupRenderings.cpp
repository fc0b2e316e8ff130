/*
 * Builds the driver's setup pictures: the setup dialog filled and unfilled, the tray menu with its
 * Calibrate submenu, a strip of link and probe icons, and the pages of four calibration wizards.
 * SampleDriver holds a TForm2 and a TQLX32 whose Controls, Lamps and Status are written directly
 * instead of being read from an instrument. Each render function constructs its own SampleDriver,
 * so no picture sees another's state. wizardPage shows a dialog and lets it activate. It then
 * forces the wizard page, signals stateChanged, applies an optional prepare step and signals again
 * before grabbing.
 */
#include "tools/render-windows/SetupRenderings.h"

#include "driver/protocol/TQLX32.h"
#include "driver/state/CalibrationWizards.h"
#include "driver/ui/SetupDialog.h"
#include "driver/ui/SetupPictures.h"
#include "driver/ui/SetupTrayIcon.h"
#include "driver/state/TForm2.h"
#include "driver/ui/wizards/AutoCalibrateDialog.h"
#include "driver/ui/wizards/CheckCalibrateDialog.h"
#include "driver/ui/wizards/EfmCalibrateDialog.h"
#include "driver/ui/wizards/ScaleCalibrateDialog.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPainter>

namespace qlx::render {
namespace {

// A driver that is not started (no link is opened, so the pictures do not
// depend on the machine), on a serial link, filled as a settings read of a
// 7.21 scale model would fill it.
struct SampleDriver {
    // Declared before qlx on purpose: members are initialised in declaration order and qlx is
    // handed &graph.
    driver::TForm2 graph;
    driver::TQLX32 qlx{QDir::temp().filePath(QStringLiteral("qlx-render-none/QLX_DLL.CFG")), &graph};

    explicit SampleDriver(bool filled)
    {
        driver::SetupControls& c = qlx.Controls;
        // The device list and link panel are set for both variants; the unfilled sample stops
        // right after them.
        c.ComboBoxDeviceName.items = {QStringLiteral("ttyS0"), QStringLiteral("ttyUSB0")};
        c.StatusBar1.panels[3] = QStringLiteral("RS232");
        if (!filled)
            return;
        // Index 1 selects ttyUSB0, the second of the two names above.
        c.ComboBoxDeviceName.itemIndex = 1;
        c.LoadThres.text = QStringLiteral("50");
        c.MaxVel.text = QStringLiteral("30");
        c.ReverseSpeed.text = QStringLiteral("30");
        c.LoadVelocity.text = QStringLiteral("20");
        c.TestDistance.text = QStringLiteral("10.0");
        c.ReverseInc.text = QStringLiteral("12");
        c.TestMass.text = QStringLiteral("500");
        c.MaxDis.text = QStringLiteral("25");
        c.MaxLoad.text = QStringLiteral("14000");
        c.stepratio.text = QStringLiteral("100");
        c.massratio.text = QStringLiteral("1000");
        c.clkfrequency.text = QStringLiteral("1000");
        c.gradien.text = QStringLiteral("1.25");
        c.Sensitivity.text = QStringLiteral("4");
        c.ResetThreshold.text = QStringLiteral("12");
        c.WeightRatio.text = QStringLiteral("0.25000000");
        // The five up-down arrow controls are enabled together, as a settings read would leave
        // them.
        for (driver::UpDownControl* arrows : {&c.TriggerScroll, &c.ForwardScroll, &c.ReverseScroll,
                                              &c.MeasureSpeedScroll, &c.MeasureDistanceScroll})
            arrows->enabled = true;
        c.Ver7Panel.enabled = true;
        c.ScaleGroup.visible = c.ScaleGroup.enabled = true;
        c.TransparentButton2.enabled = c.TransparentButton3.enabled = true;
        c.TransparentButton6.visible = true;
        c.TransparentButton7.visible = c.TransparentButton7.enabled = true;
        c.Memo1.lines = {QStringLiteral("QLX version: 7.21, RV-31"), QStringLiteral("QLX Interface: 11.8.18"),
                         QStringLiteral("Nov  5 2019")};
        c.Gauge1.visible = false;
        c.StatusBar1.panels[0] = QStringLiteral("4.312 kg");
        c.StatusBar1.panels[1] = QStringLiteral("72.40 mm");
        c.StatusBar1.panels[2] = QStringLiteral("183 gram");
        c.StatusBar1.panels[4] = QStringLiteral("343");
        qlx.Lamps.StatusLampGreen = true;
        qlx.Lamps.StatusLampRed = true;
        qlx.Status.ProbeAtTop = true;
        c.ShowGraph.enabled = c.Calibrate.enabled = c.CalibrateSCALE1.enabled = true;
    }
};

QPixmap setupDialog(bool filled)
{
    SampleDriver sample(filled);
    driver::SetupDialog dialog(sample.qlx);
    // The dialog is refreshed once from the sample's controls before it is pictured.
    dialog.refresh();
    return picture(dialog);
}

QPixmap trayMenu()
{
    SampleDriver sample(true);
    driver::SetupTrayIcon tray(sample.qlx);
    QMenu* menu = tray.popupMenu();
    // The submenu is looked up among the menu's descendants by its object name.
    QMenu* calibration = menu->findChild<QMenu*>(QStringLiteral("Calibrate"));
    const QPixmap main = picture(*menu);
    const QPixmap sub = picture(*calibration);
    // picture showed both menus; they are hidden again once their pixmaps are taken.
    menu->hide();
    calibration->hide();
    // The submenu overlaps the main menu by 4 pixels and sits 40 pixels down, so the height must
    // cover its bottom. Example: main 200×300 and sub 180×120 give 376 × max(300, 160) = 376×300.
    QPixmap both(main.width() + sub.width() - 4, std::max(main.height(), sub.height() + 40));
    // A transparent fill keeps the area outside both menus transparent in the PNG.
    both.fill(Qt::transparent);
    QPainter p(&both);
    p.drawPixmap(0, 0, main);
    p.drawPixmap(main.width() - 4, 40, sub); // beside its item, as it opens
    return both;
}

// The three tray pictures, then the probe images 21, 22 and 23, enlarged.
QPixmap linkPictures()
{
    // Six 48-pixel icons in 56-pixel slots after an 8-pixel margin: 6·56 + 8 = 344 wide, and 8 +
    // 48 + 8 = 64 high.
    QPixmap strip(6 * 56 + 8, 64);
    strip.fill(Qt::white);
    QPainter p(&strip);
    int x = 8;
    for (const auto state : {driver::TrayIconState::Picture::Not, driver::TrayIconState::Picture::Red,
                             driver::TrayIconState::Picture::Green}) {
        p.drawPixmap(x, 8, driver::trayPicture(state).pixmap(48, 48));
        x += 56;
    }
    for (const int index : {21, 22, 23}) {
        p.drawPixmap(x, 8, driver::probeImage(index, 48));
        x += 56;
    }
    return strip;
}

// Shows a wizard page as the state names it, after the dialog's own
// activation has run.
template <typename Dialog, typename Wizard>
Rendering wizardPage(const char* file, driver::WizardPage page, std::function<void(Wizard&)> prepare = {})
{
    // page and prepare are captured by value because the lambda runs later, from main, after
    // wizardPage has returned.
    return {QString::fromLatin1(file), [page, prepare] {
                SampleDriver sample(true);
                // The wizard is built before the dialog that refers to it, and is destroyed after
                // it.
                Wizard wizard(&sample.qlx);
                Dialog dialog(sample.qlx, wizard);
                dialog.show();
                QApplication::processEvents();
                // The page is forced only after the events above have run, so the dialog's
                // activation cannot replace it.
                wizard.activePage = page;
                emit sample.qlx.stateChanged(); // the page shows, as Timer1 would show it
                if (prepare)
                    prepare(wizard);
                // The second signal makes the dialog show whatever prepare changed on the wizard.
                emit sample.qlx.stateChanged();
                // grab is used directly because the dialog is already shown and has processed its
                // events.
                return dialog.grab();
            }};
}

Rendering probePage(const char* file, driver::WizardPage page, std::function<void(driver::TAutoCalibrate&)> prepare = {})
{
    // Wizard is deduced from the std::function type of prepare; only the dialog type is named.
    return wizardPage<driver::AutoCalibrateDialog>(file, page, std::move(prepare));
}

Rendering checkPage(const char* file, driver::WizardPage page, std::function<void(driver::TCheckCalibrate&)> prepare = {})
{
    return wizardPage<driver::CheckCalibrateDialog>(file, page, std::move(prepare));
}

Rendering scalePage(const char* file, driver::WizardPage page, std::function<void(driver::TForm4&)> prepare = {})
{
    return wizardPage<driver::ScaleCalibrateDialog>(file, page, std::move(prepare));
}

Rendering efmPage(const char* file, driver::WizardPage page)
{
    // Without a prepare argument there is nothing to deduce Wizard from, so both template
    // arguments are given.
    return wizardPage<driver::EfmCalibrateDialog, driver::TForm13>(file, page);
}

} // namespace

std::vector<Rendering> setupRenderings()
{
    // This order is the output order. File names carry step numbers, so the EFM pages follow their
    // numbering, not the order of their tab sheets.
    return {
        {QStringLiteral("setup-dialog.png"), [] { return setupDialog(true); }},
        {QStringLiteral("setup-dialog-no-instrument.png"), [] { return setupDialog(false); }},
        {QStringLiteral("setup-tray-menu.png"), trayMenu},
        {QStringLiteral("setup-link-pictures.png"), linkPictures},
        probePage("wizard-probe-1-confirm-mass.png", driver::WizardPage::TabSheet5),
        probePage("wizard-probe-2-step1.png", driver::WizardPage::TabSheet1),
        probePage("wizard-probe-3-step2.png", driver::WizardPage::TabSheet2),
        probePage("wizard-probe-4-step3.png", driver::WizardPage::TabSheet3,
                  [](driver::TAutoCalibrate& w) {
                      w.ProgressBar1.visible = true;
                      // The bar is made visible with a position set, so the step-3 picture shows
                      // progress under way.
                      w.ProgressBar1.position = 320;
                  }),
        probePage("wizard-probe-5-step4.png", driver::WizardPage::TabSheet4),
        checkPage("wizard-check-1-step1.png", driver::WizardPage::TabSheet1),
        checkPage("wizard-check-2-step2.png", driver::WizardPage::TabSheet2),
        checkPage("wizard-check-3-step3.png", driver::WizardPage::TabSheet3,
                  [](driver::TCheckCalibrate& w) {
                      w.Label2.visible = true;
                      w.Label1.text = QStringLiteral("502 gram");
                  }),
        checkPage("wizard-check-4-step4.png", driver::WizardPage::TabSheet4),
        scalePage("wizard-scale-1-mass.png", driver::WizardPage::TabSheet4, [](driver::TForm4& w) { w.SpinEdit1.set(2000); }),
        scalePage("wizard-scale-2-stage1.png", driver::WizardPage::TabSheet1,
                  [](driver::TForm4& w) {
                      // Each scale stage is pictured with its panel shown and its gauge part-way,
                      // rather than as the bare page.
                      w.Panel3.visible = true;
                      w.CGauge2.progress = 4;
                  }),
        scalePage("wizard-scale-3-step2.png", driver::WizardPage::TabSheet2,
                  [](driver::TForm4& w) {
                      w.Panel4.visible = true;
                      w.CGauge1 = {0, 50, 31, true};
                  }),
        scalePage("wizard-scale-4-success.png", driver::WizardPage::TabSheet3),
        efmPage("wizard-efm-1-stage1.png", driver::WizardPage::TabSheet1),
        efmPage("wizard-efm-2-ok.png", driver::WizardPage::TabSheet4),
        efmPage("wizard-efm-3-step2.png", driver::WizardPage::TabSheet2),
        efmPage("wizard-efm-4-success.png", driver::WizardPage::TabSheet3),
    };
}

} // namespace qlx::render
