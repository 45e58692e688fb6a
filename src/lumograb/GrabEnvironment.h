#pragma once

#include "SetWriting.h"

#include <cstdint>
#include <functional>

// What a run needs of the world beyond its components: the clocks a series is timed and stamped
// with, whether a signal asked it to stop (SIGINT, SIGTERM, SIGHUP), whether standard output is a
// terminal (then a series shows one updating progress line instead of its lines), and how a
// series' writing goes beside its grabbing. main.cpp hands in the real ones, tests their own.
struct GrabEnvironment {
    // Microseconds on the monotonic clock, the one frames are stamped with.
    std::function<int64_t()> monotonicUs;
    // Microseconds since 1970-01-01 UTC.
    std::function<int64_t()> wallClockUs;
    // The signal that asked the run to stop, 0 while none has.
    std::function<int()> stopSignal;
    bool outputIsTerminal = false;
    // How a series writes each set beside the grab of the next: main.cpp overlaps them on a
    // thread, the tests on the fakes choose an order without one.
    SetWriting::Mode setWriting = SetWriting::Mode::AtOnce;

    // The system's clocks, never asked to stop, output not a terminal, sets written at once.
    static GrabEnvironment system();
};
