#pragma once

#include <array>

class LumoDisplayEx;
class LumoImage;
class LumoPerformanceCounter;
class LumoVideo;

// The component instances that grabbing and the capture settings drive; image i, display i.
struct CaptureComponents {
    LumoVideo* LumoVideo1 = nullptr;
    std::array<LumoImage*, 4> LumoImage{};
    std::array<LumoDisplayEx*, 4> LumoDisplayEx{};
    LumoPerformanceCounter* LumoPerformanceCounter1 = nullptr;
};
