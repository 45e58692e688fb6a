#pragma once

#include "ChannelHealth.h"

#include <QString>
#include <array>
#include <functional>

class LumoFileAccess;
class LumoImage;
class LumoPerformanceCounter;
class LumoVideo;
class Sleeper;

// The components one run drives; main.cpp hands in the real ones, tests the recording fakes.
struct GrabComponents {
    LumoVideo& video;
    // Image i is bound to channel i and saved as file i.
    std::array<LumoImage*, 4> images;
    LumoFileAccess& writer;
    LumoPerformanceCounter& counter;
    Sleeper& sleeper;
    // The board's own one-line reason for its latest error code, added to the failure line;
    // may be empty.
    std::function<QString()> deviceReason;
    // What the open board says channel i shows ("pattern", "camera 21950123", ...), for the
    // sidecar; may be empty.
    std::function<QString(int32_t channel)> channelSource;
    // How channel i's source is doing (ChannelHealth, counters since the Open), for the sidecar's
    // evidence of each set; may be empty.
    std::function<ChannelHealth(int32_t channel)> channelHealth;
};
