#pragma once

#include <cstdint>

// When a grab's frame is ready, by trigger mode: normal waits for the next frame of the video
// clock, internal trigger for the exposure, external trigger for the next trigger pulse and then
// the exposure. Plain arithmetic on microseconds, so the board itself does the waiting.
class FrameClock {
public:
    struct Timing {
        int64_t framePeriodUs = 33333; // 0: every grab is immediate
        int64_t triggerPeriodUs = 0; // 0: no external trigger ever comes
        int64_t triggerTimeoutUs = 1000000;
    };
    struct Plan {
        int64_t readyAtUs = 0; // when the grab returns
        bool timedOut = false; // no trigger came; readyAtUs is the end of the timeout
    };

    FrameClock() = default;
    FrameClock(const Timing& timing, int64_t originUs)
        : m_timing(timing)
        , m_originUs(originUs)
    {
    }

    // Trigger modes outside 0..2 never reach here: the board refuses them when they are set.
    Plan plan(int32_t triggerMode, int64_t exposureUs, int64_t nowUs) const;

private:
    static int64_t nextTick(int64_t originUs, int64_t periodUs, int64_t nowUs);

    Timing m_timing;
    int64_t m_originUs = 0;
};
