#pragma once

#include "CaptureComponents.h"
#include "CaptureControls.h"

struct MainState;

// The six capture-setting handlers: channel, trigger and image-type lists, and the binarization
// level, exposure and offset sliders. They send each change to the device at once.
class CaptureSettings {
public:
    CaptureSettings(MainState& state, const CaptureControls& controls, const CaptureComponents& components);

    void cboChannel_Click();
    void cboTrigger_Click();
    void cboImageType_Click();
    void sldBinLevel_Scroll();
    void sldExposure_Scroll();
    void sldOffset_Scroll();

private:
    MainState& m_state;
    CaptureControls m_controls;
    CaptureComponents m_components;
};
