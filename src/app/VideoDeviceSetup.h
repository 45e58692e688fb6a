#pragma once

#include "CaptureComponents.h"
#include "CaptureControls.h"
#include "MessageBox.h"

#include <QString>

#include <cstdint>

class ScrollSlider;
class QLineEdit;
class Sleeper;
class VideoConfFileDialog;
struct MainState;

// SetupVideoDevice: closes an open device, lets the operator choose a configuration file, opens
// and checks the board, binds the images, grabs once and, on success, fills the lists and loads
// the sliders. Every step ignores its own failure; every run ends with the displays shown.
class VideoDeviceSetup {
public:
    VideoDeviceSetup(MainState& state, const CaptureControls& controls, const CaptureComponents& components,
        VideoConfFileDialog& chooser, MessageBox& messageBox, Sleeper& sleeper);

    void SetupVideoDevice();

private:
    // One run's values, all 0 at its start.
    struct Run {
        int32_t errorCode = 0;
        int32_t boardType = 0;
        int32_t pairFactor = 0;
    };

    void resetDisplays();
    void closeOpenDevice();
    void takeChoice();
    bool openDevice(Run& run);
    bool acceptBoard(Run& run);
    void bindImages();
    bool testGrab(Run& run);
    void declareReady(Run& run);
    void fillLists(const Run& run);
    void loadSliders();
    void loadSlider(void (*read)(LumoVideo&, int32_t&), ScrollSlider* slider, int32_t (*sliderValue)(int32_t),
        QLineEdit* text, QString (*textOf)(int32_t), bool enable);
    void showImages();
    void message(
        const QString& text, const QString& title, MessageIcon icon, const QString& detail = QString());

    MainState& m_state;
    CaptureControls m_controls;
    CaptureComponents m_components;
    VideoConfFileDialog& m_chooser;
    MessageBox& m_messageBox;
    Sleeper& m_sleeper;
};
