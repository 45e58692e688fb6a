#pragma once

#include "CaptureControls.h"
#include "Twips.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QWidget;

// The main window's controls, built from the inventory as children of the window (controls of a
// frame as children of that frame) and placed in whole pixels. The grab and setting controls are
// its CaptureControls part, so the handlers see the same pointers, not a copy to keep in step.
struct MainWindowControls : CaptureControls {
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QPushButton* cmdResetVideoConfFile = nullptr;
    QPushButton* cmdSaveImage = nullptr;
    QGroupBox* Frame4 = nullptr;
    QPushButton* cmdDispMinus = nullptr;
    QPushButton* cmdDispPlus = nullptr;
    QPushButton* cmdDisp1 = nullptr;
    QPushButton* cmdDispFull = nullptr;
    QCheckBox* chkAScope = nullptr;

    // Creates every control of the inventory and Timer1 (enabled, interval 0) in window.
    static MainWindowControls build(QWidget& window, ScreenMetrics metrics);

    // The grab and setting controls, as the grab, set-up and setting handlers take them.
    const CaptureControls& captureControls() const { return *this; }
};
