#pragma once

#include <cstdint>

// How long a camera grab may wait for its frames, so that a silent camera never hangs the caller.
class GrabTimeout {
public:
    // Exposure plus margin; external trigger mode (2) also waits up to the trigger timeout for the
    // line. Negative inputs count as 0.
    static int64_t us(int32_t triggerMode, int64_t exposureUs, int64_t marginUs, int64_t triggerTimeoutUs);
};
