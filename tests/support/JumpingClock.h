#pragma once

#include "BoardClock.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// Frame timing that never sleeps: waiting moves the time on to the moment waited for, and how
// long each wait would have blocked is kept. It starts at 1 s, so that no capture is stamped 0,
// the time of a frame no grab produced.
class JumpingClock : public BoardClock {
public:
    int64_t now = 1'000'000;
    std::vector<int64_t> waits; // microseconds each waitUntilUs would have blocked

    int64_t nowUs() override { return now; }
    void waitUntilUs(int64_t timeUs) override
    {
        waits.push_back(std::max<int64_t>(0, timeUs - now));
        now = std::max(now, timeUs);
    }
};
