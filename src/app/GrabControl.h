#pragma once

#include "CaptureComponents.h"
#include "CaptureControls.h"

#include <cstdint>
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
    void showGrabError(int32_t errorCode);
    void showAllImages();
    void writeGrabTime(double milliseconds);
    void stopFreerun();

    MainState& m_state;
    CaptureControls m_controls;
    CaptureComponents m_components;
    MessageBox& m_messageBox;
    std::function<void()> m_setupVideoDevice;
    // Set while a timed grab runs: its error message lets further ticks in before the timer stops.
    bool m_timedGrabRunning = false;
};
