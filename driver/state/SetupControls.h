#pragma once
// The controls of the setup dialog "QLX Setup x86" and of the tray icon's
// menu, as the driver logic reads and writes them; each is named after its
// control. The Qt windows render them.

#include "driver/state/ControlState.h"

namespace qlx::driver {

struct SetupControls {
    // The settings rows: a display and its arrows.
    TextControl LoadThres;
    UpDownControl TriggerScroll{30, 500, 50, 10, false, false};
    TextControl MaxVel;
    UpDownControl ForwardScroll{5, 30, 30, 1, false, false};
    TextControl ReverseSpeed;
    UpDownControl ReverseScroll{10, 40, 30, 1, false, false};
    TextControl LoadVelocity;
    UpDownControl MeasureSpeedScroll{5, 20, 20, 1, false, false};
    TextControl TestDistance;
    UpDownControl MeasureDistanceScroll{0, 1000, 500, 1, false, false};
    TextControl Ver7Panel{QString(), false, true};
    TextControl ReverseInc;
    UpDownControl UpDown1{5, 20, 20, 1, false, true};
    // Shown only.
    TextControl TestMass;
    TextControl MaxDis;
    TextControl MaxLoad;
    TextControl stepratio;
    TextControl massratio;
    TextControl clkfrequency;
    TextControl gradien;
    // The scale's group.
    TextControl ScaleGroup{QString(), false, false};
    TextControl Sensitivity;
    TextControl ResetThreshold;
    TextControl WeightRatio;

    TextControl TransparentButton1{"Verify Probe Calibration"};
    TextControl TransparentButton2{" Re-load configuration  from QLX", false};
    TextControl TransparentButton3{" Save configuration     on QLX", false};
    TextControl TransparentButton4{"Close"};
    TextControl TransparentButton5{"Calibrate Probe"};
    TextControl TransparentButton6{"Calibrate EFM", true, false};
    TextControl TransparentButton7{"Calibrate Scale", false, false};
    TextControl ShutDown{"Shut Down"};
    TextControl Label3; // the configuration path
    TextControl Label5{"Serial Port:"};
    TextControl Label6; // the chosen port
    TextControl Label11;
    ComboBoxControl ComboBoxDeviceName;
    GaugeControl Gauge1;
    MemoControl Memo1;
    StatusBarControl StatusBar1;
    QStringList TreeView1; // the hidden HID information tree, one line per node ("  " marks a child)

    // The tray icon's menu items.
    MenuItemControl Setup;
    MenuItemControl ShowGraph{false};
    MenuItemControl Calibrate{false};
    MenuItemControl CheckLoadcell;
    MenuItemControl EFM1;
    MenuItemControl Loadcell1;
    MenuItemControl CalibrateSCALE1{false};

    TrayIconState TrayIcon;
};

} // namespace qlx::driver
