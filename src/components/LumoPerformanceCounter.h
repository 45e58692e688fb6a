#pragma once

// The stopwatch.
class LumoPerformanceCounter {
public:
    virtual ~LumoPerformanceCounter() = default;

    // Starts a measurement.
    virtual void Start() = 0;
    // Milliseconds since the last Start, fractions included.
    virtual void GetElapsedMs(double& milliseconds) = 0;
};
