#pragma once

#include <array>

class LumoDisplayEx;
class LumoImage;
class LumoPerformanceCounter;
class LumoVideo;

// The component instances that grabbing and the capture settings drive: LumoVideo1,
// LumoImage(i) and LumoDisplayEx(i) for i = 0..3, LumoPerformanceCounter1.
struct CaptureComponents {
    LumoVideo* video = nullptr;
    std::array<LumoImage*, 4> images {};
    std::array<LumoDisplayEx*, 4> displays {};
    LumoPerformanceCounter* counter = nullptr;
};
