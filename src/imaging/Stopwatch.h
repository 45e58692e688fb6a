#pragma once

#include "LumoPerformanceCounter.h"

#include <cstdint>
#include <functional>

// The grab stopwatch: a monotonic clock read in milliseconds with fractions.
class Stopwatch : public LumoPerformanceCounter {
public:
    // Nanoseconds on a monotonic clock; tests hand in their own.
    using Clock = std::function<int64_t()>;

    Stopwatch();
    explicit Stopwatch(Clock clock);

    void Start() override;
    // 0 before the first Start.
    void GetElapsedMs(double& milliseconds) override;

    // The process's monotonic clock (QElapsedTimer), in nanoseconds.
    static int64_t monotonicNanoseconds();

private:
    Clock m_clock;
    int64_t m_startNs = 0;
    bool m_started = false;
};
