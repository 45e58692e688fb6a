#pragma once

#include <cstdint>
#include <functional>

// What a run needs of the world beyond its components: the clocks a series is timed and stamped
// with, whether a signal asked it to stop (SIGINT, SIGTERM, SIGHUP), and whether standard output
// is a terminal (then a series shows one updating progress line instead of its lines). main.cpp
// hands in the real ones, tests their own.
struct GrabEnvironment {
    // Microseconds on the monotonic clock, the one frames are stamped with.
    std::function<int64_t()> monotonicUs;
    // Microseconds since 1970-01-01 UTC.
    std::function<int64_t()> wallClockUs;
    // The signal that asked the run to stop, 0 while none has.
    std::function<int()> stopSignal;
    bool outputIsTerminal = false;

    // The system's clocks, never asked to stop, output not a terminal.
    static GrabEnvironment system();
};
