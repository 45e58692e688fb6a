#pragma once

#include "BoardClock.h"

// The real clock: std::chrono::steady_clock and a sleep of the calling thread.
class SteadyBoardClock : public BoardClock {
public:
    int64_t nowUs() override;
    void waitUntilUs(int64_t timeUs) override;
};
