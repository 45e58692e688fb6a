#pragma once

#include <QString>
#include <cstdint>

// The main window's four state fields that gate the capture handlers, and the channel count of the
// board they were set for.
struct MainState {
    // The device is open, its board type accepted and its first grab succeeded.
    bool blnVideoOpen = false;
    // Full path of the configuration file last taken from the chooser.
    QString strVideoConfFile;
    // The binarization level may be sent to the device; set once, never cleared.
    bool blnBinLevelReady = false;
    // Continuous grabbing: 0 stopped, 1 on (running or halted).
    int16_t intFreerun = 0;
    // Channels of the accepted board (4 or 2), set by the set-up before it fills the channel list:
    // the list's pair entries follow the single channels, so their positions depend on it.
    int32_t intChannelCount = 0;
};
