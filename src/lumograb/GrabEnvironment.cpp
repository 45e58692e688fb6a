/*
 * Builds the default environment from the standard clocks and a stop signal that stays 0.
 */
#include "GrabEnvironment.h"

#include <chrono>

GrabEnvironment GrabEnvironment::system()
{
    GrabEnvironment environment;
    // The steady clock has no fixed starting point, so its readings serve for differences, not as
    // dates.
    environment.monotonicUs = [] {
        return std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    environment.wallClockUs = [] {
        return std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    environment.stopSignal = [] { return 0; };
    return environment;
}
