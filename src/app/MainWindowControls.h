#pragma once

#include "CaptureControls.h"
#include "Twips.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QWidget;

// The main window's controls, built from the inventory as children of the window (controls of a
// frame as children of that frame) and placed in whole pixels.
struct MainWindowControls {
    QPushButton* cmdGrab = nullptr;
    QPushButton* cmdFreerun = nullptr;
    QLineEdit* txtGrabTime = nullptr;
    DropDownList* cboChannel = nullptr;
    DropDownList* cboTrigger = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLineEdit* txtOffset = nullptr;
    ScrollSlider* sldOffset = nullptr;
    QGroupBox* Frame3 = nullptr;
    QLineEdit* txtExposure = nullptr;
    ScrollSlider* sldExposure = nullptr;
    DropDownList* cboImageType = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLineEdit* txtBinLevel = nullptr;
    ScrollSlider* sldBinLevel = nullptr;
    QPushButton* cmdResetVideoConfFile = nullptr;
    QPushButton* cmdSaveImage = nullptr;
    QGroupBox* Frame4 = nullptr;
    QPushButton* cmdDispMinus = nullptr;
    QPushButton* cmdDispPlus = nullptr;
    QPushButton* cmdDisp1 = nullptr;
    QPushButton* cmdDispFull = nullptr;
    QCheckBox* chkAScope = nullptr;
    Timer* Timer1 = nullptr;

    // Creates every control of the inventory and Timer1 (enabled, interval 0) in window.
    static MainWindowControls build(QWidget& window, ScreenMetrics metrics);

    CaptureControls captureControls() const;
};
