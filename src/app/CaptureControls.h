/*
 * Bundles pointers to widgets that the window owns. Copying the struct copies the pointers alone,
 * so handler classes that keep it by value still act on the same widgets; each is null until
 * MainWindowControls::build fills it.
 */
#pragma once

class DropDownList;
class QLineEdit;
class QPushButton;
class ScrollSlider;
class Timer;

// The main window's controls that the grab and capture-setting handlers work on.
struct CaptureControls {
    QPushButton* cmdGrab = nullptr;
    QPushButton* cmdFreerun = nullptr;
    QLineEdit* txtGrabTime = nullptr;
    Timer* Timer1 = nullptr;
    DropDownList* cboChannel = nullptr;
    DropDownList* cboTrigger = nullptr;
    DropDownList* cboImageType = nullptr;
    ScrollSlider* sldBinLevel = nullptr;
    QLineEdit* txtBinLevel = nullptr;
    ScrollSlider* sldExposure = nullptr;
    QLineEdit* txtExposure = nullptr;
    ScrollSlider* sldOffset = nullptr;
    QLineEdit* txtOffset = nullptr;
};
