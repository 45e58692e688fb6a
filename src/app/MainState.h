#pragma once

#include <QString>
#include <cstdint>

// The main window's four state fields that gate the capture handlers.
struct MainState {
    // The device is open, its board type accepted and its first grab succeeded.
    bool blnVideoOpen = false;
    // Full path of the configuration file last taken from the chooser.
    QString strVideoConfFile;
    // The binarization level may be sent to the device; set once, never cleared.
    bool blnBinLevelReady = false;
    // Continuous grabbing: 0 stopped, 1 on (running or halted).
    int16_t intFreerun = 0;
};
