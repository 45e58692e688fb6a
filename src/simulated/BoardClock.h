#pragma once

#include <cstdint>

// The time source of the board's frame timing; tests inject one that never sleeps.
class BoardClock {
public:
    virtual ~BoardClock() = default;
    // Microseconds on a monotonic scale.
    virtual int64_t nowUs() = 0;
    // Blocks until nowUs() reaches the given time; returns at once for a time already past.
    virtual void waitUntilUs(int64_t timeUs) = 0;
};
