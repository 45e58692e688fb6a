/*
 * Counts microseconds on steady_clock; a wait sleeps only for the time remaining, so a time
 * already past returns at once.
 */
#include "SteadyBoardClock.h"

#include <chrono>
#include <thread>

int64_t SteadyBoardClock::nowUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void SteadyBoardClock::waitUntilUs(int64_t timeUs)
{
    const int64_t remaining = timeUs - nowUs();
    if (remaining > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(remaining));
}
