#pragma once

#include "CaptureComponents.h"
#include "CaptureControls.h"

#include <functional>

class MessageBox;
struct MainState;

// Single grab, the freerun switch, the timed grab of each tick, and reselection.
class GrabControl {
public:
    GrabControl(MainState& state, const CaptureControls& controls, const CaptureComponents& components,
                MessageBox& messageBox, std::function<void()> setupVideoDevice);

    void cmdGrab_Click();
    void cmdFreerun_Click();
    void Timer1_Tick();
    void cmdResetVideoConfFile_Click();

private:
    MainState& m_state;
    CaptureControls m_controls;
    CaptureComponents m_components;
    MessageBox& m_messageBox;
    std::function<void()> m_setupVideoDevice;
};
